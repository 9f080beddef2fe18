#include "book/info_book.h"

#include <algorithm>

#include "book/chapter_source.h"
#include "book/info_file.h"
#include "book/loose_book.h"
#include "book/text_utils.h"
#include "objects/ascii_fold.h"
#include "objects/pstring.h"
#include "objects/stream.h"
#include "system/files.h"
#include "system/path.h"

namespace lecterna {

namespace {

constexpr std::string_view kCompressions[] = {"", ".gz", ".xz", ".bz2", ".zst"};
// What makeinfo puts in an index node, and around other markers, for the reader and not the eye.
constexpr std::string_view kIndexMarker = std::string_view("\0\b[index\0\b]", 11);
constexpr std::string_view kMarkerOpen = std::string_view("\0\b[", 3);
constexpr std::string_view kMarkerClose = std::string_view("\0\b]", 3);

// The whole of a file, unpacked; false when it cannot be opened. reason tells why it is not whole.
bool ReadWhole(const std::string& path, std::string& bytes, std::string* reason = nullptr) {
    auto stream = std::make_unique<TBufStream>(path, stOpenRead, 65536);
    if (stream->Status != stOk || !stream->IsRegular()) return false;
    std::unique_ptr<TChapterSource> source = TChapterSource::Init(std::move(stream), IsGzipName(path));
    if (!source) return false;
    bytes.clear();
    for (std::string_view chunk = source->Next(); !chunk.empty(); chunk = source->Next()) bytes.append(chunk);
    if (reason && !source->Complete()) *reason = source->Reason();
    return true;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutCompression(std::string_view name) {
    return std::string(name.substr(0, name.size() - CompressedSuffix(name)));
}

// The node's text with makeinfo's markers taken out.
std::string WithoutMarkers(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t open = text.find(kMarkerOpen);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find(kMarkerClose, open + kMarkerOpen.size());
        if (close == std::string_view::npos) break;
        out.append(text.substr(0, open));
        text.remove_prefix(close + kMarkerClose.size());
    }
    out.append(text);
    return out;
}

// The header line of node: the line before its text.
std::string_view HeaderOf(const TInfoManual& manual, const TInfoNode& node) {
    if (node.Part >= manual.Bytes.size()) return {};
    std::string_view bytes = manual.Bytes[node.Part];
    if (node.Begin == 0 || node.Begin > bytes.size()) return {};
    const std::size_t end = node.Begin - 1;
    const std::size_t start = end == 0 ? 0 : bytes.rfind('\n', end - 1);
    return bytes.substr(start == std::string_view::npos ? 0 : start + 1,
                        end - (start == std::string_view::npos ? 0 : start + 1));
}

// Calls each for every line of text.
template <typename F>
void EachLine(std::string_view text, F&& each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// The entries of an index node's menu.
void ReadIndex(std::string_view text, const std::string& self, std::vector<TInfoIndexEntry>& index) {
    std::vector<std::string_view> lines;
    EachLine(text, [&](std::string_view line) { lines.push_back(line); });
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("* ") || lines[i].starts_with("* Menu:")) continue;
        std::vector<TTextLink> links;
        FindInfoLinks(i > 0 ? lines[i - 1] : std::string_view(), lines[i],
                      i + 1 < lines.size() ? lines[i + 1] : std::string_view(), self, 0, links);
        if (links.empty() || !links[0].Target.Book.empty()) continue;
        std::string label(lines[i].substr(links[0].Start, links[0].Length));
        // Entries listed more than once are told apart by " <2>", which is not theirs.
        if (const std::size_t mark = label.rfind(" <"); mark != std::string::npos && label.back() == '>')
            label.erase(mark);
        index.push_back({std::move(label), links[0].Target.Chapter, links[0].Target.Line});
    }
}

// The manual's title: the Top node's first line when a rule of stars underlines it, else its name.
std::string TitleOf(std::string_view top, const std::string& name) {
    std::vector<std::string_view> lines;
    EachLine(top, [&](std::string_view line) {
        if (lines.size() < 8) lines.push_back(line);
    });
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!lines[i].empty() && !lines[i + 1].empty() &&
            lines[i + 1].find_first_not_of("*=") == std::string_view::npos)
            return std::string(lines[i]);
    return name;
}

}  // namespace

std::vector<std::string> InfoFolders(std::string_view infoPath) {
    std::vector<std::string> folders;
    auto add = [&](std::string folder) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    };
    const std::string_view usual[] = {"/usr/share/info", "/usr/local/share/info"};
    while (!infoPath.empty()) {
        const std::size_t colon = infoPath.find(':');
        const std::string_view folder = infoPath.substr(0, colon);
        if (folder.empty())
            for (std::string_view u : usual) add(std::string(u));
        else
            add(std::string(folder));
        if (colon == std::string_view::npos) break;
        infoPath.remove_prefix(colon + 1);
        if (infoPath.empty())  // a colon at the end stands for the usual folders too
            for (std::string_view u : usual) add(std::string(u));
    }
    for (std::string_view u : usual) add(std::string(u));
    return folders;
}

std::string FindInfoManual(std::string_view name, const std::vector<std::string>& folders) {
    if (name.find('/') != std::string_view::npos) return IsRegularFile(std::string(name)) ? std::string(name) : "";
    const std::string base = name.empty() ? "dir" : std::string(name);
    for (const std::string& folder : folders)
        for (const std::string& stem : {base + ".info", base})
            for (std::string_view z : kCompressions) {
                const std::string path = folder + "/" + stem + std::string(z);
                if (IsRegularFile(path)) return path;
            }
    return {};
}

bool IsInfoFile(const std::string& path) {
    const std::string name = WithoutCompression(NameOf(path));
    if (name.ends_with(".info")) return true;
    if (const std::size_t dash = name.rfind(".info-"); dash != std::string::npos) {
        const std::string_view n = std::string_view(name).substr(dash + 6);
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string_view::npos) return true;
    }
    // Only a plain file is looked into: opening a pipe would take its text.
    if (!IsRegularFile(path) || CompressedSuffix(path) > 0) return false;
    TBufStream stream(path, stOpenRead, 4096);
    if (stream.Status != stOk) return false;
    const std::string_view start = stream.Peek();
    const std::size_t at = start.find("\x1f\nFile: ");
    return at != std::string_view::npos && start.find("Node: ", at) != std::string_view::npos;
}

TInfoLinks::TInfoLinks(std::shared_ptr<const TInfoManualData> manual, std::string header)
    : manual_(std::move(manual)),
      next_(InfoHeaderField(header, "Next")),
      prev_(InfoHeaderField(header, "Prev")),
      up_(InfoHeaderField(header, "Up")) {}

void TInfoLinks::LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const {
    // Each line is copied: the store may give the next one in the same place.
    const std::string before(line > 0 ? chapter.Line(line - 1) : std::string_view());
    const std::string text(chapter.Line(line));
    const std::string after(chapter.Line(line + 1));
    FindInfoLinks(before, text, after, manual_->Name, line, links);
}

bool TInfoLinks::TakesKey(char key) const { return std::string_view("nputl[]id").find(key) != std::string_view::npos; }

bool TInfoLinks::KeyLink(char key, TLinkTarget& target) const {
    const std::string* field = key == 'n' ? &next_ : key == 'p' ? &prev_ : key == 'u' ? &up_ : nullptr;
    if (key == 't') {
        target = {};
        target.Chapter = "Top";
        return true;
    }
    if (!field || field->empty()) return false;
    target = InfoNodeTarget(*field, manual_->Name);
    return true;
}

const TInfoLinks* InfoLinksOf(const TChapter& chapter) { return dynamic_cast<const TInfoLinks*>(chapter.Links.get()); }

std::unique_ptr<TBook> InitInfoBook(const std::string& path, TLoadError* why, std::vector<std::string>& problems,
                                    TLoadProgress progress, TLoadCancel cancel) {
    const std::string full = FExpand(path);
    std::string bytes, reason;
    if (!ReadWhole(full, bytes, &reason)) {
        if (why) *why = {TLoadFault::Unreadable, 0};
        return {};
    }
    if (!reason.empty()) problems.push_back("The manual is not whole: " + reason + ".");
    const std::string folder = FSplit(full).Dir;
    auto manual =
        std::make_shared<TInfoManual>(ReadInfoManual(std::move(bytes), [&](const std::string& name, std::string& part) {
            // A part is named as it was made; it may have been packed since.
            for (std::string_view z : kCompressions)
                if (ReadWhole(folder + name + std::string(z), part)) return true;
            return false;
        }));
    problems.insert(problems.end(), manual->Problems.begin(), manual->Problems.end());
    if (manual->Nodes.empty()) {
        if (why) *why = {TLoadFault::None, 0};
        return {};
    }
    auto data = std::make_shared<TInfoManualData>();
    std::string name = WithoutCompression(NameOf(full));
    if (name.ends_with(".info")) name.resize(name.size() - 5);
    data->Name = name;
    // The texts with markers taken out, kept beside the manual's bytes, which the chapters share.
    auto cleaned = std::make_shared<std::vector<std::string>>();
    cleaned->reserve(manual->Nodes.size());
    std::vector<std::pair<std::shared_ptr<const std::string>, std::string_view>> texts;
    std::string top;
    for (const TInfoNode& node : manual->Nodes) {
        std::string_view text = InfoNodeText(*manual, node);
        std::shared_ptr<const std::string> owner(manual, &manual->Bytes[node.Part]);
        if (text.find(kMarkerOpen) != std::string_view::npos) {
            const bool index = text.find(kIndexMarker) != std::string_view::npos;
            cleaned->push_back(WithoutMarkers(text));
            owner = std::shared_ptr<const std::string>(cleaned, &cleaned->back());
            text = *owner;
            if (index) ReadIndex(text, name, data->Index);
        }
        if (node.Name == "Top" && top.empty()) top = std::string(text);
        texts.emplace_back(std::move(owner), text);
    }
    TLoadError made;
    std::unique_ptr<TBook> book(new TBook(FExpand(name + ".bk")));
    std::string settings(kLooseBookSettings);
    settings += "Title=" + CutStr(TitleOf(top, name), 80) + "\r\n";
    const std::string_view text = settings;
    if (!book->InitLoad(&text, why ? why : &made)) return {};
    for (std::size_t i = 0; i < manual->Nodes.size(); ++i) {
        const TInfoNode& node = manual->Nodes[i];
        std::unique_ptr<TProfileSection> section = book->NewSection(CutStr(EscapeTildes(node.Name), kMaxStringLength));
        std::unique_ptr<TProfileEntry> file = book->NewEntry("FILE=" + CutStr(NameOf(full), kMaxStringLength));
        std::unique_ptr<TProfileEntry> show = book->NewEntry("Show=TRUE");
        if (!section || !file || !show) {
            if (why) *why = {TLoadFault::NoMemory, 0};
            return {};
        }
        section->Insert(file.release());
        section->Insert(show.release());
        auto* chapter = static_cast<PChapter>(section.get());
        chapter->Path = full;
        chapter->Text = texts[i].first;
        chapter->TextFrom = static_cast<std::size_t>(texts[i].second.data() - texts[i].first->data());
        chapter->TextLength = texts[i].second.size();
        chapter->Links = std::make_shared<TInfoLinks>(data, std::string(HeaderOf(*manual, node)));
        const int before = book->Count();
        book->Insert(section.get());
        if (book->Count() == before) {
            problems.push_back("The manual has more nodes than a book holds; the rest are left out.");
            break;
        }
        section.release();
    }
    book->Loose = true;
    if (!book->LoadChapters(progress, cancel)) {
        if (why) *why = {TLoadFault::Cancelled, 0};
        return {};
    }
    return book;
}

}  // namespace lecterna
