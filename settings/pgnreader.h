#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The games of a PGN file as far as adding clock times to one of them needs: each game's place in
// the text, its tags, and its main line, move by move, with what stands after each move. The text
// is anybody's (typed in from a score sheet, exported by any program), so the reader takes what
// the PGN standard's import format allows and passes over what readers pass over (escape lines,
// a missing result, a stray bracket), and says where a game's move text stops being readable
// instead of guessing. Nothing in the text can make it recurse, and it reads each byte a bounded
// number of times.

struct dmPgnTag
{
    std::string name;
    std::string value; // unescaped
};

// What stands after a main-line move, in the order the export format writes it.
struct dmPgnMove
{
    std::string san; // as written, but castling with zeros written with letters
    std::vector<std::string> nags; // "$1"; move suffixes ("!?") are read as their NAGs
    std::vector<std::string> comments; // the texts between the braces, or after a semicolon
    std::vector<std::string> variations; // each with its parentheses, closed where the text left it open
};

struct dmPgnGame
{
    size_t begin = 0; // the game's bytes in the text: its first tag to its result (or the next game)
    size_t end = 0;
    std::vector<dmPgnTag> tags;
    std::vector<std::string> leadingComments; // before the first move
    std::vector<dmPgnMove> moves;             // the main line
    std::string result;                       // the termination marker; empty when the text has none
    // The first word of the move text that is neither a move nor anything else of the move text
    // ("Nf3?!x", "hello"), shortened; empty when all of it was read. The main line stops before it.
    std::string unreadable;

    // A tag's value, or empty.
    std::string Tag(std::string_view name) const;
    // Whether Black makes the first move (a FEN tag with Black to move), and the number of that move.
    bool BlackMovesFirst() const;
    int FirstMoveNumber() const;
};

std::vector<dmPgnGame> dmReadPgn(std::string_view text);

// Whether the word has the shape of a move in standard algebraic notation ("Nbxd7+", "exd8=Q#",
// "O-O-O", "--" for a null move). Whether the move is legal is not asked.
bool dmIsSanMove(std::string_view word);
