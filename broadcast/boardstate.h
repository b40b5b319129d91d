#pragma once

#include "broadcast/message.h"

class dmGame;

// The board's state as the clock's game holds it now, with the sequence number and wall time of
// the message it goes into. This is the one place that reads a game for the network: what the
// game comes to hold (flags kept after they fell, overtime periods) is filled in here.
dmBoardState dmBoardStateOf(const dmGame& game, long long sequence, long long timeStampMs);
