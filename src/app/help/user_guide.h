#pragma once
// Where the user guide book is: installed beside the program (bin/../share/lecterna/guide), in the
// program's own folder as a build leaves it (build/guide), or where the build would install it.
#include <string>

namespace lecterna {

// The full path of the guide's book file, the first of those places where it exists; "" when none.
std::string FindUserGuide();

// The folder an installed guide belongs in (bin/../share/lecterna/guide/ beside the program), to tell
// the user where it was looked for; "" when the program's own path is unknown.
std::string UserGuideFolder();

// A folder looked in before all the others ("" for none), so a test can give its process a guide of
// its own without putting one where every other test would see it.
void SetFirstUserGuideFolder(const std::string& folder);

}  // namespace lecterna
