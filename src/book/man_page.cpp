#include "book/man_page.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>

#include "objects/format.h"

namespace lecterna {

namespace {

constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxSectionSuffix = 8;
constexpr std::string_view kHyphen = "\xE2\x80\x90";  // U+2010, the formatter's hyphen
constexpr int kNotFound = 16;  // man's exit status when a page is not found

bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool StartsName(char c) { return IsAlnum(c) || c == '_'; }
bool InName(char c) { return StartsName(c) || c == '.' || c == ':' || c == '+' || c == '-'; }

// The length of the name character that ends at end (1, or 3 for the typographic hyphen), or 0.
std::size_t NameCharBefore(std::string_view text, std::size_t end) {
    if (end == 0) return 0;
    if (InName(text[end - 1])) return 1;
    if (end >= kHyphen.size() && text.substr(end - kHyphen.size(), kHyphen.size()) == kHyphen) return kHyphen.size();
    return 0;
}

std::size_t NameCharAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    if (InName(text[at])) return 1;
    return text.substr(at, kHyphen.size()) == kHyphen ? kHyphen.size() : 0;
}

// The name text [from, to) as a page name: the typographic hyphen as "-".
std::string NameText(std::string_view text, std::size_t from, std::size_t to) {
    std::string name;
    for (std::size_t i = from; i < to;) {
        const std::size_t n = NameCharAt(text, i);
        name += n == 1 ? text[i] : '-';
        i += n;
    }
    return name;
}

// Leading characters that cannot begin a name ("--", ".") are left out of it.
std::size_t SkipToNameStart(std::string_view text, std::size_t from, std::size_t to) {
    while (from < to && !StartsName(text[from])) from += NameCharAt(text, from);
    return from;
}

bool OnlySpacesBefore(std::string_view text, std::size_t at) {
    return text.substr(0, at).find_first_not_of(' ') == std::string_view::npos;
}

// A name broken at the end of text: its bytes [begin, end), the hyphen included, and the name's part as
// it joins the next line (a "-" kept, the typographic hyphen dropped). False when text ends in none.
bool BrokenNameAtEnd(std::string_view text, std::size_t& begin, std::size_t& end, std::string& part) {
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos) return false;
    end = last + 1;
    std::size_t hyphen = 0;
    if (text[last] == '-')
        hyphen = 1;
    else if (end >= kHyphen.size() && text.substr(end - kHyphen.size(), kHyphen.size()) == kHyphen)
        hyphen = kHyphen.size();
    if (hyphen == 0) return false;
    std::size_t from = end;
    while (std::size_t n = NameCharBefore(text, from)) from -= n;
    begin = SkipToNameStart(text, from, end - hyphen);
    if (begin >= end - hyphen) return false;
    part = NameText(text, begin, hyphen == 1 ? end : end - hyphen);
    return true;
}

// The name and section of a reference whose name begins at from in text: the bytes up to its ")" in
// *end. False when none begins there.
bool ReferenceAt(std::string_view text, std::size_t from, std::size_t& end, std::string& name, std::string& section) {
    std::size_t to = from;
    while (std::size_t n = NameCharAt(text, to)) to += n;
    if (to == from || to >= text.size() || text[to] != '(') return false;
    const std::size_t close = text.find(')', to);
    if (close == std::string_view::npos || !IsManSection(text.substr(to + 1, close - to - 1))) return false;
    name = NameText(text, from, to);
    section = std::string(text.substr(to + 1, close - to - 1));
    end = close + 1;
    return true;
}

// The page's name and section in the first word of its header, "LS(1)"; overstrike left out.
std::string HeaderSection(std::string_view text) {
    std::string plain;
    for (char c : text.substr(0, text.find('\n'))) {
        if (c == '\b') {
            if (!plain.empty()) plain.pop_back();
            continue;
        }
        plain += c;
    }
    const std::size_t from = plain.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    const std::size_t open = plain.find('(', from);
    const std::size_t close = plain.find(')', from);
    const std::size_t space = plain.find(' ', from);
    if (open == std::string::npos || close == std::string::npos || close < open || space < close) return {};
    std::string section = plain.substr(open + 1, close - open - 1);
    for (char& c : section) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return IsManSection(section) ? section : std::string();
}

constexpr std::string_view kNoMan = "Manual pages cannot be shown: the program man is not installed.";

std::string NotFound(const TManPageName& page) {
    return page.Section.empty() ? FormatStr("No manual entry for %s.", {page.Name})
                                : FormatStr("No manual entry for %s in section %s.", {page.Name, page.Section});
}

// A file in memory for man's output, or -1.
int OutputFile() {
    int fd = memfd_create("lecterna-man", MFD_CLOEXEC);
    if (fd < 0) fd = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return fd;
}

}  // namespace

bool IsManSection(std::string_view text) {
    if (text.empty() || text.size() > 1 + kMaxSectionSuffix || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text)
        if (!IsAlnum(c)) return false;
    return true;
}

bool IsManPageName(std::string_view text) {
    if (text.empty() || text.size() > kMaxName || text[0] == '-') return false;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || c == '/') return false;
    }
    return true;
}

bool ParseManPageName(std::string_view text, TManPageName& page) {
    TManPageName parsed{std::string(text), {}};
    if (text.ends_with(")")) {
        if (const std::size_t open = text.rfind('(');
            open != std::string_view::npos && open > 0 && IsManSection(text.substr(open + 1, text.size() - open - 2))) {
            parsed = {std::string(text.substr(0, open)), std::string(text.substr(open + 1, text.size() - open - 2))};
        }
    } else if (const std::size_t dot = text.rfind('.');
               dot != std::string_view::npos && dot > 0 && IsManSection(text.substr(dot + 1))) {
        parsed = {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
    }
    if (!IsManPageName(parsed.Name)) return false;
    page = std::move(parsed);
    return true;
}

std::string ManPageTitle(const TManPageName& page) {
    return page.Section.empty() ? page.Name : page.Name + "(" + page.Section + ")";
}

std::vector<TManReference> FindManReferences(std::string_view line, std::string_view before, std::string_view after) {
    std::vector<TManReference> found;
    std::size_t brokenBegin = 0, brokenEnd = 0;
    std::string brokenPart;
    const bool continues = BrokenNameAtEnd(before, brokenBegin, brokenEnd, brokenPart);
    for (std::size_t open = line.find('('); open != std::string_view::npos; open = line.find('(', open + 1)) {
        std::size_t from = open;
        while (std::size_t n = NameCharBefore(line, from)) from -= n;
        const std::size_t runStart = from;
        from = SkipToNameStart(line, from, open);
        std::size_t end = 0;
        std::string name, section;
        if (from == open || !ReferenceAt(line, from, end, name, section)) continue;
        // The rest of a name broken at the end of the line before.
        if (continues && from == runStart && OnlySpacesBefore(line, from)) name = brokenPart + name;
        found.push_back({from, end, {name, section}});
    }
    std::size_t begin = 0, end = 0;
    std::string part;
    if (BrokenNameAtEnd(line, begin, end, part)) {
        const std::size_t next = after.find_first_not_of(' ');
        std::size_t close = 0;
        std::string name, section;
        if (next != std::string_view::npos && ReferenceAt(after, next, close, name, section))
            found.push_back({begin, end, {part + name, section}});
    }
    return found;
}

std::vector<std::string> ManArguments(const TManPageName& page) {
    std::vector<std::string> args;
    if (!page.Section.empty()) args = {"-s", page.Section};
    args.push_back("--");
    args.push_back(page.Name);
    return args;
}

std::string ManPageProblem(const TManPageName& page) {
    const std::string man = FindProgram("man");
    if (man.empty()) return std::string(kNoMan);
    std::vector<std::string> args = ManArguments(page);
    args.insert(args.begin(), "-w");
    const TProgramRun run = RunProgram(man, args, -1, 10000);
    return run.Started && run.ExitStatus == kNotFound ? NotFound(page) : std::string();
}

TManPageText FormatManPage(const TManPageName& page, int width, TCancelCheck cancel, void* cancelContext) {
    TManPageText text;
    const std::string title = ManPageTitle(page);
    const std::string man = FindProgram("man");
    if (man.empty()) {
        text.Problem = kNoMan;
        return text;
    }
    int fd = OutputFile();
    if (fd < 0) {
        text.Problem = FormatStr("No room to format %s.", {title});
        return text;
    }
    // MAN_KEEP_FORMATTING keeps bold and underline as overstrike, though the output is no terminal.
    const std::vector<std::string> environment = {"MANWIDTH=" + std::to_string(width < 10 ? 10 : width),
                                                  "MAN_KEEP_FORMATTING=1"};
    const TProgramRun run = RunProgramTo(man, ManArguments(page), environment, -1, fd, 60000, cancel, cancelContext);
    const off_t size = lseek(fd, 0, SEEK_END);
    if (run.Cancelled) {
        text.Cancelled = true;
    } else if (!run.Started) {
        text.Problem = "Manual pages cannot be shown: the program man does not start.";
    } else if (run.TimedOut) {
        text.Problem = FormatStr("man took too long to format %s.", {title});
    } else if (run.ExitStatus == kNotFound || (run.Succeeded() && size <= 0)) {
        text.Problem = NotFound(page);
    } else if (!run.Succeeded() && size <= 0) {
        text.Problem = FormatStr("man could not format %s.", {title});
    }
    if (!text.Problem.empty() || text.Cancelled || lseek(fd, 0, SEEK_SET) != 0) {
        if (text.Problem.empty() && !text.Cancelled) text.Problem = FormatStr("man could not format %s.", {title});
        close(fd);
        return text;
    }
    char head[512];
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const std::string section = got > 0 ? HeaderSection(std::string_view(head, static_cast<std::size_t>(got))) : "";
    text.Title = ManPageTitle({page.Name, section.empty() ? page.Section : section});
    text.Fd = fd;
    return text;
}

}  // namespace lecterna
