#include "app/windowthread.h"

#include <mutex>
#include <utility>

#include <wx/app.h>

namespace
{
// Both are trivially destroyed, so that a thread still running at the very end finds them as they
// were left.
std::mutex callsMutex;
bool takingCalls = false;
} // namespace

void dmTakeWindowCalls(bool take)
{
    const std::lock_guard lock(callsMutex);
    takingCalls = take;
}

void dmCallOnWindowThread(std::function<void()> call)
{
    const std::lock_guard lock(callsMutex);
    if (takingCalls && wxTheApp)
        wxTheApp->CallAfter(std::move(call));
}
