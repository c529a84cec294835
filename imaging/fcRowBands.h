#pragma once
// Sharing the rows of a picture among a few threads. Effects whose rows are independent of
// each other (the tone curves, the blend, wave and rotation) hand their row loop here; a
// small picture, or a setting of one thread, runs it on the calling thread.

#include <cstdint>
#include <functional>

// Calls Work(First, Last) for bands of rows that together cover 0 .. Rows - 1 exactly once,
// spread over up to fcEffectThreads() threads (the caller among them) when Rows * Width is
// large enough to pay for the hand-over. Returns when every band is done; an exception from
// a band is raised again here after the others finish.
void fcForRowBands(int Rows, int Width, const std::function<void(int First, int Last)>& Work);

// The number of threads the effects may use: by default the cores of the machine, at most 4.
int fcEffectThreads();
// 1 keeps every effect on the calling thread; values are held between 1 and the cores.
void fcSetEffectThreads(int Count);
