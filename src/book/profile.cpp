#include "book/profile.h"

#include "book/profile_lines.h"
#include "book/safe_file.h"
#include "objects/ascii_fold.h"
#include "objects/pstring.h"
#include "objects/stream.h"

namespace lecterna {

namespace {

// Classifies trimmed lines and builds the sections. A section joins the profile only when the next header
// or the end of the text is reached; the one being filled is disposed on failure.
class TProfileParser {
public:
    explicit TProfileParser(TProfile& profile) : profile_(profile) {}

    bool Line(std::string_view raw, int lineNo);
    // Text without any header leaves current_ null and succeeds, giving an empty profile.
    bool Finish() { return !current_ || AppendCurrent(); }
    TLoadError Error;

private:
    bool Fail(TLoadFault fault) {
        Error = {fault, lineNo_};
        return false;
    }
    bool AppendCurrent();
    bool Header(std::string_view line);
    bool Entry(std::string_view line);

    TProfile& profile_;
    std::unique_ptr<TProfileSection> current_;
    int lineNo_ = 0;
    int headerLine_ = 0;  // where current_ began: a section refused as one too many is reported there
};

bool TProfileParser::Line(std::string_view raw, int lineNo) {
    lineNo_ = lineNo;
    std::string_view line = TrimSpaces(raw);
    if (line.empty() || line[0] == ';') return true;
    // The system would read a name only up to a NUL: a FILE path would open another file.
    if (line.find('\0') != std::string_view::npos) return Fail(TLoadFault::NulByte);
    // A '[' anywhere makes the line a header, even after '=': "Key=a[1]" opens a section named
    // "Key=a1".
    if (line.find('[') != std::string_view::npos) return Header(line);
    return Entry(line);
}

bool TProfileParser::AppendCurrent() {
    int before = profile_.Count();
    profile_.Insert(current_.get());
    if (profile_.Count() == before) {
        current_.reset();
        Error = {TLoadFault::TooManyItems, headerLine_};
        return false;
    }
    current_.release();
    return true;
}

bool TProfileParser::Header(std::string_view line) {
    // The finished section is stored before the new name is checked, so it stays in the profile
    // even when this header then fails.
    if (current_ && !AppendCurrent()) return false;
    std::string name(line);
    name.erase(name.find('['), 1);
    if (std::size_t close = name.find(']'); close != std::string::npos) name.erase(close, 1);
    std::string_view trimmed = TrimSpaces(name);
    if (trimmed.empty()) return Fail(TLoadFault::EmptySectionName);
    current_ = profile_.NewSection(trimmed);
    headerLine_ = lineNo_;
    return current_ ? true : Fail(TLoadFault::NoMemory);
}

bool TProfileParser::Entry(std::string_view line) {
    if (!current_) return Fail(TLoadFault::EntryBeforeSection);
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return Fail(TLoadFault::EntryWithoutEquals);
    if (TrimSpaces(line.substr(0, eq)).empty()) return Fail(TLoadFault::EmptyKey);
    // The faults in the line itself are ruled out above, so a null entry can be reported as lack
    // of memory.
    std::unique_ptr<TProfileEntry> entry = profile_.NewEntry(line);
    if (!entry) return Fail(TLoadFault::NoMemory);
    int before = current_->Count();
    current_->Insert(entry.get());
    // On refusal the unique_ptr still owns the entry and deletes it; release comes only once the
    // section holds it.
    if (current_->Count() == before) return Fail(TLoadFault::TooManyItems);
    entry.release();
    return true;
}

}  // namespace

TProfile::TProfile(std::string_view fileName) : TCollection(5, 5), FileName(CutStr(fileName, kMaxPathLength)) {}

// Runs after construction, not inside the constructor, so that the virtual NewSection and NewEntry
// reach a descendant's versions. An empty file name fails even when text is given, and nothing is
// parsed then.
bool TProfile::InitLoad(const std::string_view* text, TLoadError* why) {
    bool ok = !FileName.empty() && (text ? LoadFrom(*text) : Load());
    if (FileName.empty()) loadError_ = {TLoadFault::Unreadable, 0};
    if (why) *why = loadError_;
    return ok;
}

std::unique_ptr<TProfile> TProfile::Init(std::string_view fileName, TLoadError* why) {
    std::unique_ptr<TProfile> p(new TProfile(fileName));
    if (!p->InitLoad(nullptr, why)) p.reset();
    return p;
}

std::unique_ptr<TProfile> TProfile::InitFromText(std::string_view fileName, std::string_view text, TLoadError* why) {
    std::unique_ptr<TProfile> p(new TProfile(fileName));
    if (!p->InitLoad(&text, why)) p.reset();
    return p;
}

bool TProfile::LoadFrom(std::string_view text) {
    FreeAll();
    loadError_ = {};
    TProfileLines lines;
    TProfileParser parser(*this);
    auto sink = [&](std::string_view line, int lineNo) { return parser.Line(line, lineNo); };
    // The order matters: lines.Finish may still pass a last line to the parser, and only then may
    // parser.Finish store the open section.
    if (lines.Feed(text, sink) && lines.Finish(sink) && parser.Finish()) return true;
    loadError_ = parser.Error;
    return false;
}

bool TProfile::Load() {
    FreeAll();
    loadError_ = {};
    TBufStream stream(FileName, stOpenRead, 16384);
    if (stream.Status != stOk || !stream.IsRegular()) {
        loadError_ = {TLoadFault::Unreadable, 0};
        return false;
    }
    TProfileLines lines;
    TProfileParser parser(*this);
    auto sink = [&](std::string_view line, int lineNo) { return parser.Line(line, lineNo); };
    while (!lines.Ended()) {
        std::string_view chunk = stream.Peek();
        // An empty chunk means either the end of the file or a read error; the status check after
        // the loop tells them apart.
        if (chunk.empty()) break;
        if (!lines.Feed(chunk, sink)) {
            loadError_ = parser.Error;
            return false;
        }
        // The chunk is consumed only after its lines have been parsed, since it is a view and not
        // a copy.
        stream.Consume(chunk.size());
    }
    // Checked before finishing, so a read that broke off is reported as unreadable and the open
    // section is not stored as if complete.
    if (stream.Status != stOk) {
        loadError_ = {TLoadFault::Unreadable, 0};
        return false;
    }
    if (lines.Finish(sink) && parser.Finish()) return true;
    loadError_ = parser.Error;
    return false;
}

// Built from the sections alone: blank lines and those starting with ';' were dropped in parsing
// and do not come back.
std::string TProfile::SavedForm() const {
    std::string out;
    for (int i = 0; i < count_; ++i) {
        Section(i)->WriteTo(out);
        out += "\r\n";
    }
    return out;
}

TStatus TProfile::Save(std::string* backup) const { return ReplaceFileSafely(FileName, SavedForm(), backup); }

std::unique_ptr<TProfileEntry> TProfile::NewEntry(std::string_view line) { return TProfileEntry::Init(line); }

std::unique_ptr<TProfileSection> TProfile::NewSection(std::string_view name) { return TProfileSection::Init(name); }

PProfileSection TProfile::Section(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return static_cast<PProfileSection>(items_[index]);
}

// Loading does not look for repeated names here, so a later section of the same name is kept and
// saved but not found by name.
int TProfile::SectionIndex(std::string_view name) const {
    for (int i = 0; i < count_; ++i)
        if (EqualNoCase(Section(i)->Name, name)) return i;
    return -1;
}

// A missing name gives index -1, which Section turns into nullptr; the getters and setters below
// rely on that.
PProfileSection TProfile::FindSection(std::string_view name) const { return Section(SectionIndex(name)); }

std::string TProfile::GetString(std::string_view section, std::string_view key) const {
    PProfileSection s = FindSection(section);
    return s ? s->GetString(key) : std::string();
}

bool TProfile::GetBoolean(std::string_view section, std::string_view key) const {
    PProfileSection s = FindSection(section);
    return s && s->GetBoolean(key);
}

std::uint8_t TProfile::GetByte(std::string_view section, std::string_view key) const {
    PProfileSection s = FindSection(section);
    return s ? s->GetByte(key) : 0;
}

void TProfile::SetString(std::string_view section, std::string_view key, std::string_view value) {
    if (PProfileSection s = FindSection(section)) s->SetString(key, value);
}

void TProfile::SetBoolean(std::string_view section, std::string_view key, bool value) {
    SetString(section, key, value ? "TRUE" : "FALSE");
}

}  // namespace lecterna
