// The spoken texts in the language of the locale the test runs in (CTest runs it once for each of
// C, de_DE.UTF-8, fr_FR.UTF-8, es_ES.UTF-8 and ru_RU.UTF-8), from the build's catalogs.
#include <array>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/translation.h>
#include <wx/uilocale.h>

#include "engine/spokentime.h"
#include "engine/time.h"

namespace
{
// The column of the locale the test runs in, from LANG as CTest sets it.
size_t Column()
{
    const char* lang = std::getenv("LANG");
    const std::string code = lang ? std::string(lang).substr(0, 2) : "C";
    const char* const codes[] = {"de", "fr", "es", "ru"};
    for (size_t i = 0; i < std::size(codes); ++i)
        if (code == codes[i])
            return i + 1;
    return 0;
}

using Texts = std::array<const char*, 5>; // English, German, French, Spanish, Russian

// The plural forms of each language, the decimal separator, and where the parts are left out.
TEST(SpokenTime, ReadsAsTheFaceShowsIt)
{
    const struct
    {
        int ms;
        Texts spoken;
    } rows[] = {
        {0, {"0 seconds", "0 Sekunden", "0 seconde", "0 segundos", "0 секунд"}},
        {100, {"0.1 seconds", "0,1 Sekunden", "0,1 secondes", "0,1 segundos", "0,1 секунды"}},
        {1099, {"1 second", "1 Sekunde", "1 seconde", "1 segundo", "1 секунда"}},
        {7499, {"7.4 seconds", "7,4 Sekunden", "7,4 secondes", "7,4 segundos", "7,4 секунды"}},
        {9999, {"9.9 seconds", "9,9 Sekunden", "9,9 secondes", "9,9 segundos", "9,9 секунды"}},
        {10000, {"10 seconds", "10 Sekunden", "10 secondes", "10 segundos", "10 секунд"}},
        {61999, {"1 minute, 1 second", "1 Minute, 1 Sekunde", "1 minute, 1 seconde", "1 minuto, 1 segundo",
                 "1 минута, 1 секунда"}},
        {299000, {"4 minutes, 59 seconds", "4 Minuten, 59 Sekunden", "4 minutes, 59 secondes", "4 minutos, 59 segundos",
                  "4 минуты, 59 секунд"}},
        {600000, {"10 minutes", "10 Minuten", "10 minutes", "10 minutos", "10 минут"}},
        {3720000, {"1 hour, 2 minutes", "1 Stunde, 2 Minuten", "1 heure, 2 minutes", "1 hora, 2 minutos",
                   "1 час, 2 минуты"}},
        {2 * 3600000 + 22 * 60000 + 5000, {"2 hours, 22 minutes, 5 seconds", "2 Stunden, 22 Minuten, 5 Sekunden",
                                           "2 heures, 22 minutes, 5 secondes", "2 horas, 22 minutos, 5 segundos",
                                           "2 часа, 22 минуты, 5 секунд"}},
        {21 * 3600000 + 21000, {"21 hours, 21 seconds", "21 Stunden, 21 Sekunden", "21 heures, 21 secondes",
                                "21 horas, 21 segundos", "21 час, 21 секунда"}},
        {dmMaxClockMs, {"99 hours, 59 minutes, 59 seconds", "99 Stunden, 59 Minuten, 59 Sekunden",
                        "99 heures, 59 minutes, 59 secondes", "99 horas, 59 minutos, 59 segundos",
                        "99 часов, 59 минут, 59 секунд"}},
        {-300, {"0 seconds", "0 Sekunden", "0 seconde", "0 segundos", "0 секунд"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dmSpokenDuration(row.ms).utf8_string(), row.spoken[Column()]) << row.ms << " ms";
    // Whole seconds only (the screen reader's names change once a second).
    const Texts seven = {"7 seconds", "7 Sekunden", "7 secondes", "7 segundos", "7 секунд"};
    EXPECT_EQ(dmSpokenDuration(7499, false).utf8_string(), seven[Column()]);
}

// Whose time, the period's state after it, and the calls of the announcements.
TEST(SpokenTime, SidesPeriodsAndCalls)
{
    const struct
    {
        dmSide side;
        int ms;
        dmSpokenPeriod period;
        Texts spoken;
    } rows[] = {
        {dmSide::White, 299000, {}, {"White, 4 minutes, 59 seconds", "Weiß, 4 Minuten, 59 Sekunden",
                                     "Blancs, 4 minutes, 59 secondes", "Blancas, 4 minutos, 59 segundos",
                                     "Белые, 4 минуты, 59 секунд"}},
        {dmSide::Black, 3720000, {2, 3, false, {}}, {"Black, 1 hour, 2 minutes, second period",
                                                  "Schwarz, 1 Stunde, 2 Minuten, zweite Periode",
                                                  "Noirs, 1 heure, 2 minutes, deuxième période",
                                                  "Negras, 1 hora, 2 minutos, segundo período",
                                                  "Чёрные, 1 час, 2 минуты, второй период"}},
        {dmSide::White, 7400, {1, 1, true, {}}, {"White, 7.4 seconds, delay", "Weiß, 7,4 Sekunden, Verzögerung",
                                             "Blancs, 7,4 secondes, délai", "Blancas, 7,4 segundos, demora",
                                             "Белые, 7,4 секунды, задержка"}},
        {dmSide::Black, 60000, {3, 3, true, {}}, {"Black, 1 minute, third period, delay",
                                              "Schwarz, 1 Minute, dritte Periode, Verzögerung",
                                              "Noirs, 1 minute, troisième période, délai",
                                              "Negras, 1 minuto, tercer período, demora",
                                              "Чёрные, 1 минута, третий период, задержка"}},
        // The overtimes: a byo-yomi period's countdown with the periods left, a Canadian block's
        // with the moves still to make (nothing of them before the block begins).
        {dmSide::White, 25000, {1, 1, false, {dmOvertimeKind::Periods, true, 3, 30000}},
         {"White, 25 seconds, 3 periods left", "Weiß, 25 Sekunden, noch 3 Perioden",
          "Blancs, 25 secondes, 3 périodes restantes", "Blancas, 25 segundos, quedan 3 períodos",
          "Белые, 25 секунд, осталось 3 периода"}},
        {dmSide::Black, 250000, {1, 1, false, {dmOvertimeKind::Moves, true, 1, 0}},
         {"Black, 4 minutes, 10 seconds, 1 move to make", "Schwarz, 4 Minuten, 10 Sekunden, noch 1 Zug",
          "Noirs, 4 minutes, 10 secondes, 1 coup à jouer", "Negras, 4 minutos, 10 segundos, 1 jugada por hacer",
          "Чёрные, 4 минуты, 10 секунд, ещё 1 ход"}},
        {dmSide::Black, 250000, {1, 1, false, {dmOvertimeKind::Moves, false, 20, 0}},
         {"Black, 4 minutes, 10 seconds", "Schwarz, 4 Minuten, 10 Sekunden", "Noirs, 4 minutes, 10 secondes",
          "Negras, 4 minutos, 10 segundos", "Чёрные, 4 минуты, 10 секунд"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dmSpokenSide(row.side, row.ms, row.period).utf8_string(), row.spoken[Column()]);

    const Texts flag = {"Black's flag has fallen", "Das Blättchen von Schwarz ist gefallen",
                        "Le drapeau des Noirs est tombé", "Ha caído la bandera de las Negras", "У чёрных упал флажок"};
    EXPECT_EQ(dmSpokenFlag(dmSide::Black).utf8_string(), flag[Column()]);
    const Texts added = {"second period, 1 hour added", "zweite Periode, plus 1 Stunde",
                         "deuxième période, plus 1 heure", "segundo período, más 1 hora",
                         "второй период, добавлено 1 час"};
    EXPECT_EQ(dmSpokenNewPeriod(2, 3600000).utf8_string(), added[Column()]);

    // The tenth a face shows decides: 10:00.0 is 10 minutes reached, a late look that passed two
    // calls gives the lower, and a clock that went up (an increment) reaches nothing.
    EXPECT_EQ(dmCalledTimeReached(600100, 600099), 600000);
    EXPECT_EQ(dmCalledTimeReached(600200, 600100), std::nullopt);
    EXPECT_EQ(dmCalledTimeReached(310000, 100000), 120000);
    EXPECT_EQ(dmCalledTimeReached(10150, 10000), 10000);
    EXPECT_EQ(dmCalledTimeReached(9000, 12000), std::nullopt);
    EXPECT_EQ(dmCalledTimeReached(5000, 4000), std::nullopt);
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const wxInitializer toolkit;
    wxUILocale::UseDefault();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(DUOMARK_BUILD_LOCALEDIR);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->AddCatalog("duomark");
    return RUN_ALL_TESTS();
}
