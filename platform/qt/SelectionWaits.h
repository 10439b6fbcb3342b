#pragma once
// Other programs' requests for a clipboard format the program is still making. On X11 another
// program asks for the clipboard's data by an event, which the toolkit answers there and then on
// the UI thread: asked for a PNG still being made on other threads, it would wait for it, the
// program not answering meanwhile. Such requests are held back instead, the UI thread free, and
// handed to the toolkit again (sent back to the window they came to) once the PNG is made, which
// answers them then from what it has. Nothing is held where the desktop is not X11.

#include <functional>
#include <string>

namespace plat {

// Holds back the requests for `mime` of the clipboard while `pending()` (asked on the UI thread)
// says it is being made; `trace` hears "clipboard waits MIME" for each. Installed once, with the
// first application object; a later call changes what is asked.
void HoldSelectionRequests(const char* mime, std::function<bool()> pending,
                           std::function<void(const std::string&)> trace);

// Hands the requests held back to the toolkit again, which answers them (or holds them again
// while what they ask for is still pending); `trace` hears "clipboard answers MIME" when there
// were any. On the UI thread.
void ReleaseSelectionRequests();

}  // namespace plat
