#pragma once

#include <functional>

// Has the call made on the window's thread soon, from any thread; dropped while calls are not
// taken (before the application starts them and from its end on), so that a thread that outlives
// the program touches nothing that is gone.
void dmCallOnWindowThread(std::function<void()> call);

// Whether calls are taken from now on: the application's start says yes, its end no.
void dmTakeWindowCalls(bool take);
