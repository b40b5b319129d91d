#include "settings/pgnreader.h"

#include <cstring>

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsFile(char c)
{
    return c >= 'a' && c <= 'h';
}

bool IsRank(char c)
{
    return c >= '1' && c <= '8';
}

// The characters of a symbol token: a move, a move number's digits or a result.
bool IsSymbolChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '_' || c == '+' || c == '#' ||
           c == '=' || c == ':' || c == '-' || c == '/';
}

// The longest word kept to be shown as unreadable: enough to find it in the file.
constexpr size_t shownWordLength = 24;

// The move suffixes and the NAGs the standard gives them.
const char* SuffixNag(std::string_view suffix)
{
    static const struct
    {
        const char* suffix;
        const char* nag;
    } suffixes[] = {{"!", "$1"}, {"?", "$2"}, {"!!", "$3"}, {"??", "$4"}, {"!?", "$5"}, {"?!", "$6"}};
    for (const auto& s : suffixes)
        if (suffix == s.suffix)
            return s.nag;
    return nullptr;
}

bool IsSquare(std::string_view s)
{
    return s.size() == 2 && IsFile(s[0]) && IsRank(s[1]);
}

class Reader
{
public:
    explicit Reader(std::string_view text) : text(text) {}

    std::vector<dmPgnGame> Read()
    {
        // A byte order mark is no part of the first game.
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            at = 3;
        while (at < text.size())
            Step();
        EndGame(text.size());
        return std::move(games);
    }

private:
    bool AtLineStart() const { return at == 0 || text[at - 1] == '\n'; }

    void SkipLine()
    {
        const size_t newline = text.find('\n', at);
        at = newline == std::string_view::npos ? text.size() : newline + 1;
    }

    dmPgnGame& Game()
    {
        if (!inGame)
        {
            games.emplace_back();
            games.back().begin = at;
            inGame = true;
            inMoves = false;
            stopped = false;
        }
        return games.back();
    }

    void EndGame(size_t end)
    {
        if (!inGame)
            return;
        games.back().end = end;
        inGame = false;
    }

    // Where the next line that opens a tag (a bracket, then a letter) begins, or the end of the
    // text. No comment or variation reaches over it: one left open ends there, so that nothing in
    // one game can change where the next begins.
    // Asked at ever later places, it searches on from where it last found one, so that a file of
    // many comments is not searched again for each.
    size_t NextTagLine(size_t from)
    {
        if (tagLineFrom <= from && from < tagLine)
            return tagLine;
        tagLineFrom = from;
        tagLine = text.size();
        for (size_t at = from; (at = text.find("\n[", at)) != std::string_view::npos; ++at)
            if (at + 2 < text.size() && IsLetter(text[at + 2]))
            {
                tagLine = at + 1;
                break;
            }
        return tagLine;
    }

    void Step()
    {
        const char c = text[at];
        if (c == '%' && AtLineStart())
        {
            SkipLine(); // an escape line, for other programs
            return;
        }
        if (IsSpace(c))
        {
            ++at;
            return;
        }
        if (c == '[')
        {
            if (inGame && inMoves)
                EndGame(at); // a game without a result ends where the next one's tags begin
            Game();
            ReadTag();
            return;
        }
        Game();
        inMoves = true;
        if (c == '{')
            ReadBraceComment();
        else if (c == ';')
            ReadLineComment();
        else if (c == '(')
            ReadVariation();
        else if (c == '$')
            ReadNag();
        else if (c == '!' || c == '?')
            ReadSuffix();
        else if (c == '.' || c == ')')
            ++at; // after a move number; a variation's close without its opening
        else if (c == '*')
        {
            ++at;
            Result("*");
        }
        else if (IsSymbolChar(c))
            ReadSymbol();
        else
        {
            // Not of the move text (the standard keeps < and > for later, and nothing else is
            // allowed): the first of the unreadable bytes and what follows it up to a blank.
            const size_t begin = at;
            while (at < text.size() && !IsSpace(text[at]) && at - begin < shownWordLength)
                ++at;
            Unreadable(text.substr(begin, at - begin));
        }
    }

    void ReadTag()
    {
        // [Name "value"] on one line; a malformed one is passed over to the end of its line.
        const size_t lineEnd = std::min(text.find('\n', at), text.size());
        size_t i = at + 1;
        while (i < lineEnd && IsSpace(text[i]))
            ++i;
        const size_t nameBegin = i;
        while (i < lineEnd && (IsSymbolChar(text[i])))
            ++i;
        dmPgnTag tag;
        tag.name = std::string(text.substr(nameBegin, i - nameBegin));
        while (i < lineEnd && IsSpace(text[i]))
            ++i;
        bool closed = false;
        if (!tag.name.empty() && i < lineEnd && text[i] == '"')
        {
            for (++i; i < lineEnd; ++i)
            {
                if (text[i] == '\\' && i + 1 < lineEnd && (text[i + 1] == '"' || text[i + 1] == '\\'))
                    tag.value += text[++i];
                else if (text[i] == '"')
                {
                    closed = true;
                    ++i;
                    break;
                }
                else
                    tag.value += text[i];
            }
        }
        while (closed && i < lineEnd && IsSpace(text[i]))
            ++i;
        if (closed && i < lineEnd && text[i] == ']')
        {
            at = i + 1;
            games.back().tags.push_back(std::move(tag));
            return;
        }
        at = lineEnd;
    }

    void ReadBraceComment()
    {
        const size_t limit = NextTagLine(at);
        size_t close = text.substr(0, limit).find('}', at + 1);
        size_t resume = close + 1;
        if (close == std::string_view::npos)
            close = resume = limit;
        Comment(std::string(text.substr(at + 1, close - at - 1)));
        at = resume;
    }

    void ReadLineComment()
    {
        const size_t begin = at + 1;
        SkipLine();
        std::string comment(text.substr(begin, at - begin));
        while (!comment.empty() && IsSpace(comment.back()))
            comment.pop_back();
        Comment(std::move(comment));
    }

    struct VariationScan
    {
        size_t end;
        int depth; // of the parentheses still open at the end
        bool inComment;
        bool inLineComment;
    };

    // Up to the parenthesis that closes the one at `begin`, or to `limit`; comments in it may hold
    // parentheses.
    VariationScan ScanVariation(size_t begin, size_t limit) const
    {
        VariationScan scan{limit, 0, false, false};
        for (size_t i = begin; i < limit; ++i)
        {
            const char c = text[i];
            if (scan.inComment)
                scan.inComment = c != '}';
            else if (scan.inLineComment)
                scan.inLineComment = c != '\n';
            else if (c == '{')
                scan.inComment = true;
            else if (c == ';')
                scan.inLineComment = true;
            else if (c == '(')
                ++scan.depth;
            else if (c == ')' && --scan.depth == 0)
            {
                scan.end = i + 1;
                return scan;
            }
        }
        return scan;
    }

    // A variation, nested ones and all, as the text has it.
    void ReadVariation()
    {
        const size_t begin = at;
        const VariationScan scan = ScanVariation(begin, NextTagLine(begin));
        at = scan.end;
        std::string variation(text.substr(begin, at - begin));
        if (scan.depth != 0)
        {
            // Left open: it is closed where it ends, a comment in it first.
            if (scan.inComment)
                variation += '}';
            if (scan.inLineComment)
                variation += '\n';
            variation.append(static_cast<size_t>(scan.depth), ')');
        }
        if (dmPgnMove* move = LastMove())
            move->variations.push_back(std::move(variation));
        // A variation before the first move stands for no move: it is passed over.
    }

    void ReadNag()
    {
        const size_t begin = at++;
        while (at < text.size() && IsDigit(text[at]))
            ++at;
        if (at - begin == 1 || at - begin > 4)
        {
            Unreadable(text.substr(begin, std::min(at - begin, shownWordLength)));
            return;
        }
        Nag(std::string(text.substr(begin, at - begin)));
    }

    void ReadSuffix()
    {
        const size_t begin = at;
        while (at < text.size() && (text[at] == '!' || text[at] == '?'))
            ++at;
        const std::string_view suffix = text.substr(begin, at - begin);
        if (const char* nag = SuffixNag(suffix))
            Nag(nag);
        else
            Unreadable(suffix.substr(0, shownWordLength));
    }

    void ReadSymbol()
    {
        const size_t begin = at;
        while (at < text.size() && IsSymbolChar(text[at]))
            ++at;
        std::string_view word = text.substr(begin, at - begin);
        if (word == "1-0" || word == "0-1" || word == "1/2-1/2")
        {
            Result(std::string(word));
            return;
        }
        bool digits = true;
        for (char c : word)
            digits = digits && IsDigit(c);
        if (digits)
            return; // a move number; its dots are passed over on their own
        std::string san(word);
        if (word.substr(0, 3) == "0-0")
            for (char& c : san)
                c = c == '0' ? 'O' : c;
        if (!dmIsSanMove(san))
        {
            Unreadable(word.substr(0, shownWordLength));
            return;
        }
        if (stopped)
            return;
        games.back().moves.push_back(dmPgnMove{std::move(san), {}, {}, {}});
    }

    dmPgnMove* LastMove()
    {
        dmPgnGame& game = games.back();
        return stopped || game.moves.empty() ? nullptr : &game.moves.back();
    }

    void Comment(std::string comment)
    {
        if (stopped)
            return;
        if (dmPgnMove* move = LastMove())
            move->comments.push_back(std::move(comment));
        else
            games.back().leadingComments.push_back(std::move(comment));
    }

    void Nag(std::string nag)
    {
        if (dmPgnMove* move = LastMove())
            move->nags.push_back(std::move(nag));
    }

    void Unreadable(std::string_view word)
    {
        dmPgnGame& game = games.back();
        if (!stopped)
            game.unreadable = std::string(word);
        stopped = true;
    }

    void Result(std::string result)
    {
        games.back().result = std::move(result);
        EndGame(at);
    }

    std::string_view text;
    size_t at = 0;
    std::vector<dmPgnGame> games;
    bool inGame = false;
    bool inMoves = false; // the game's move text has begun: a tag now begins the next game
    bool stopped = false; // the game's move text stopped being readable
    size_t tagLineFrom = 1; // NextTagLine's last search: from where, and what it found
    size_t tagLine = 0;
};

// The FEN tag's fields, split at blanks.
std::vector<std::string_view> FenFields(const dmPgnGame& game, std::string& fen)
{
    fen = game.Tag("FEN");
    std::vector<std::string_view> fields;
    std::string_view rest = fen;
    while (!rest.empty())
    {
        const size_t blank = rest.find(' ');
        if (blank != 0)
            fields.push_back(rest.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        rest.remove_prefix(blank + 1);
    }
    return fields;
}
} // namespace

std::string dmPgnGame::Tag(std::string_view name) const
{
    for (const dmPgnTag& tag : tags)
        if (tag.name == name)
            return tag.value;
    return {};
}

bool dmPgnGame::BlackMovesFirst() const
{
    std::string fen;
    const std::vector<std::string_view> fields = FenFields(*this, fen);
    return fields.size() > 1 && fields[1] == "b";
}

int dmPgnGame::FirstMoveNumber() const
{
    std::string fen;
    const std::vector<std::string_view> fields = FenFields(*this, fen);
    if (fields.size() < 6 || fields[5].empty() || fields[5].size() > 5)
        return 1;
    int number = 0;
    for (char c : fields[5])
    {
        if (!IsDigit(c))
            return 1;
        number = number * 10 + (c - '0');
    }
    return number > 0 ? number : 1;
}

std::vector<dmPgnGame> dmReadPgn(std::string_view text)
{
    return Reader(text).Read();
}

bool dmIsSanMove(std::string_view word)
{
    while (!word.empty() && (word.back() == '+' || word.back() == '#'))
        word.remove_suffix(1);
    if (word == "O-O" || word == "O-O-O" || word == "--")
        return true;
    if (word.empty())
        return false;
    if (std::strchr("KQRBN", word[0]) != nullptr)
    {
        // A piece: [file][rank][x]square.
        std::string_view rest = word.substr(1);
        if (rest.size() < 2 || !IsSquare(rest.substr(rest.size() - 2)))
            return false;
        rest.remove_suffix(2);
        if (!rest.empty() && rest.back() == 'x')
            rest.remove_suffix(1);
        if (!rest.empty() && IsFile(rest.front()))
            rest.remove_prefix(1);
        if (!rest.empty() && IsRank(rest.front()))
            rest.remove_prefix(1);
        return rest.empty();
    }
    // A pawn: square or file x square, then a promotion with or without its "=".
    if (word.size() >= 2 && std::strchr("QRBN", word.back()) != nullptr)
    {
        word.remove_suffix(1);
        if (!word.empty() && word.back() == '=')
            word.remove_suffix(1);
        if (word.empty() || (word.back() != '8' && word.back() != '1'))
            return false;
    }
    if (IsSquare(word))
        return true;
    return word.size() == 4 && IsFile(word[0]) && word[1] == 'x' && IsSquare(word.substr(2));
}
