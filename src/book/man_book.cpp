#include "book/man_book.h"

#include <unistd.h>

#include <string>

#include "book/load_error.h"
#include "book/text_links.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"

namespace lecterna {

namespace {

// The references of a page's lines as links, but for those to the page itself (its header and footer).
class TManLinks : public TLinkFinder {
public:
    void LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const override {
        const std::string_view text = chapter.Line(line);
        // Most lines hold no reference: only one with a bracket, or one a hyphen ends, may.
        const std::string_view end = text.substr(0, text.find_last_not_of(' ') + 1);
        if (text.find('(') == std::string_view::npos && !end.ends_with("-") && !end.ends_with("\xE2\x80\x90")) return;
        const std::string self = StripTildes(chapter.Name);
        for (const TManReference& ref : FindManReferences(text, chapter.Line(line - 1), chapter.Line(line + 1))) {
            const std::string title = ManPageTitle(ref.Page);
            if (EqualNoCase(title, self) || ref.End > 0xFFFF) continue;
            links.push_back({line,
                             static_cast<std::uint16_t>(ref.Begin),
                             static_cast<std::uint16_t>(ref.End - ref.Begin),
                             {std::string(kManBookPrefix) + title, "", 0}});
        }
    }
};

std::shared_ptr<const TLinkFinder> ManLinks() {
    static const std::shared_ptr<const TLinkFinder> links = std::make_shared<TManLinks>();
    return links;
}

// The width pages are formatted at.
int PageWidth(const TLooseOptions& options) { return options.ScreenWidth > 0 ? options.ScreenWidth : 80; }

// A page wider than the print width would be wrapped again when printed, its columns and headings broken:
// the book prints at the widest page's width instead.
void FitPrintWidth(TBook& book, int width) {
    if (width > book.GetByte(kBookSection, "MarginRight") && book.GetByte(kBookSection, "MarginLeft") == 0)
        book.SetString(kBookSection, "MarginRight", std::to_string(width));
}

// The page formatted and started as a feed; empty with *why and *problem when there is none.
std::shared_ptr<TTextFeed> StartPage(const TManPageName& page, std::string& title, TLoadError* why,
                                     std::string* problem, TLoadCancel cancel, const TLooseOptions& options) {
    const int width = PageWidth(options);
    auto asked = [](void* context) { return (*static_cast<TLoadCancel*>(context))(); };
    TManPageText text = FormatManPage(page, width, asked, &cancel);
    if (problem) *problem = text.Problem;
    if (text.Fd < 0) {
        if (why) *why = {text.Cancelled ? TLoadFault::Cancelled : TLoadFault::Unreadable, 0};
        return {};
    }
    title = text.Title;
    std::shared_ptr<TTextFeed> feed = TTextFeed::Start(text.Fd, options.Arrived);  // it owns the descriptor now
    if (!feed && why) *why = {TLoadFault::NoMemory, 0};
    return feed;
}

}  // namespace

std::unique_ptr<TBook> InitManBook(const TManPageName& page, const std::string& folder, TLoadError* why,
                                   std::string* problem, TLoadProgress progress, TLoadCancel cancel,
                                   const TLooseOptions& options) {
    std::string title;
    TLooseOptions fed = options;
    fed.Feeds = {StartPage(page, title, why, problem, cancel, options)};
    if (!fed.Feeds[0]) return {};
    std::unique_ptr<TBook> book = InitLooseBook({title}, folder, title, why, progress, cancel, fed);
    if (!book) return book;
    if (book->Count() > 1) book->Chapter(1)->Links = ManLinks();
    FitPrintWidth(*book, PageWidth(options));
    return book;
}

int AddManPage(TBook& book, const TManPageName& page, TLoadError* why, std::string* problem, TLoadCancel cancel,
               const TLooseOptions& options) {
    std::string title;
    std::shared_ptr<TTextFeed> feed = StartPage(page, title, why, problem, cancel, options);
    if (!feed) return 0;
    const int index = AddLooseText(book, title, feed, options, why);
    if (index < 1) return 0;
    book.Chapter(index)->Links = ManLinks();
    FitPrintWidth(book, PageWidth(options));
    if (!book.LoadChapter(index, cancel) && why) *why = {TLoadFault::Cancelled, 0};
    return index;
}

int ManPageChapter(const TBook& book, const TManPageName& page) {
    const std::string title = ManPageTitle(page);
    for (int i = 1; i < book.Count(); ++i) {
        const std::string name = StripTildes(book.Chapter(i)->Name);
        if (EqualNoCase(name, title)) return i;
        if (page.Section.empty() && name.size() > title.size() + 2 && name[title.size()] == '(' &&
            EqualNoCase(std::string_view(name).substr(0, title.size()), title))
            return i;
    }
    return 0;
}

}  // namespace lecterna
