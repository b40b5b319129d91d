// Reads one PGN game on standard input with chess.js and prints, as JSON, the moves it replayed
// and the comments it kept, in the order of the moves: {"moves": [...], "comments": [...]}.
// An error of chess.js (a move it cannot play, move text it cannot read) ends it non-zero.
const { Chess } = require("chess.js");

let text = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => (text += chunk));
process.stdin.on("end", () => {
  const chess = new Chess();
  chess.loadPgn(text);
  const byPosition = new Map(chess.getComments().map((c) => [c.fen, c.comment]));
  // Replayed from the start, so that each comment is found at the position after its move.
  const moves = chess.history();
  const replay = new Chess(chess.getHeaders().FEN || undefined);
  const comments = moves.map((san) => {
    replay.move(san);
    return byPosition.get(replay.fen()) ?? null;
  });
  process.stdout.write(JSON.stringify({ moves, comments }) + "\n");
});
