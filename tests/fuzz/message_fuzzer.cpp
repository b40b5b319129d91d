// Arbitrary bytes as what an arbiter's view receives: a topic, a newline, a payload. Nothing may
// crash, hang or grow without bound; whatever a reader takes must be written back to a message
// that reads as the same, and the view's boards must stay within what it keeps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "broadcast/hall.h"
#include "broadcast/message.h"

namespace
{
void Check(bool holds, const char* what)
{
    if (!holds)
    {
        fprintf(stderr, "%s\n", what);
        abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\n');
    const std::string_view topic = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view payload = split == std::string_view::npos ? input : input.substr(split + 1);

    if (const auto state = dmReadState(payload))
        Check(dmReadState(dmWriteState(*state)) == state, "a state read does not write back the same");
    if (const auto event = dmReadEvent(payload))
        Check(dmReadEvent(dmWriteEvent(*event)) == event, "an event read does not write back the same");
    if (const auto read = dmReadTopic(topic))
        Check(dmReadTopic(dmTopicOf(read->event, read->board, read->kind)) == read,
              "a topic read does not write back the same");

    // The same message under each of a few topics, into a view that keeps two boards.
    static dmHall hall("open", 2);
    const std::size_t before = hall.Dropped();
    const bool taken = hall.Take(topic, payload, 1798000000000, 0);
    Check(taken || hall.Dropped() == before + 1, "a message dropped without being counted");
    hall.Take(dmTopicOf("open", 1 + static_cast<int>(size % 3), dmTopicKind::State), payload, 1798000000000, 0);
    Check(hall.Boards().size() <= 2, "more boards than the view keeps");
    for (const auto& [number, board] : hall.Boards())
        for (dmSide side : dmBothSides)
        {
            const long long left = hall.RemainingNow(board, side, 1LL << 40);
            Check(left >= -dmMaxWireClockMs && left <= dmMaxWireClockMs, "a time outside the bounds");
        }
    return 0;
}
