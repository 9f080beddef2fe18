#include "book/man_book.h"

#include <unistd.h>

#include "book/load_error.h"

namespace lecterna {

std::unique_ptr<TBook> InitManBook(const TManPageName& page, const std::string& folder, TLoadError* why,
                                   std::string* problem, TLoadProgress progress, TLoadCancel cancel,
                                   const TLooseOptions& options) {
    const int width = options.ScreenWidth > 0 ? options.ScreenWidth : 80;
    auto asked = [](void* context) { return (*static_cast<TLoadCancel*>(context))(); };
    TManPageText text = FormatManPage(page, width, asked, &cancel);
    if (text.Fd < 0) {
        if (why) *why = {text.Cancelled ? TLoadFault::Cancelled : TLoadFault::Unreadable, 0};
        if (problem) *problem = text.Problem;
        return {};
    }
    TLooseOptions fed = options;
    fed.Feeds = {TTextFeed::Start(text.Fd, options.Arrived)};  // the feed owns the descriptor now
    if (!fed.Feeds[0]) {
        if (why) *why = {TLoadFault::NoMemory, 0};
        if (problem) problem->clear();
        return {};
    }
    return InitLooseBook({text.Title}, folder, text.Title, why, progress, cancel, fed);
}

}  // namespace lecterna
