#include "app/printing/print_settings.h"

#include <array>
#include <memory>
#include <string>

#include "app/printing/print_port.h"
#include "book/profile_entry.h"
#include "book/text_utils.h"
#include "print/paper_size.h"
#include "print/print_job.h"

namespace lecterna {

namespace {

constexpr std::string_view kNumberKeys[] = {"LinesPerPage", "MarginLeft", "MarginRight", "MarginTop", "MarginBottom"};

// The record's five number fields, in the order of kNumberKeys.
template <class TData>
auto NumberFields(TData& data) {
    return std::array{&data.LinesPerPage, &data.MarginLeft, &data.MarginRight, &data.MarginTop, &data.MarginBottom};
}

// Sets key of section to value; adds the key after the last entry when it is missing and value is not
// what a missing key reads as (missingValue).
void StoreKey(TProfileSection& section, std::string_view key, std::string_view value, bool missingValue) {
    if (PProfileEntry entry = section.FindEntry(key)) {
        entry->SetValue(value);
        return;
    }
    if (missingValue) return;
    std::unique_ptr<TProfileEntry> entry = TProfileEntry::Init(std::string(key) + "=");
    if (!entry) return;  // low memory: the setting stays as the file has it
    entry->SetValue(value);
    const int before = section.Count();
    section.Insert(entry.get());
    if (section.Count() > before) entry.release();
}

void StoreString(TProfileSection& section, std::string_view key, std::string_view value) {
    StoreKey(section, key, value, value.empty());
}

void StoreBoolean(TProfileSection& section, std::string_view key, bool value) {
    StoreKey(section, key, value ? "TRUE" : "FALSE", !value);
}

constexpr std::string_view kFieldNames[] = {"Lines Per Page", "Left", "Right", "Top", "Bottom"};
constexpr int kLinesField = 0, kLeftField = 1, kRightField = 2, kTopField = 3, kBottomField = 4;

// The number in text: blank reads as 0, as the book file reads it; -1 for anything but 0 to 255.
int FieldNumber(std::string_view text) {
    const std::string s = Trim(text);
    if (s.empty()) return 0;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
        if (n > 255) return -1;
    }
    return n;
}

// The options the print jobs lay pages out with, page numbers on when any page may carry one.
std::uint32_t PageOptions(const TPrintOptionsData& data, const TBook& book) {
    std::uint32_t options = poMargins;
    if (book.GetBoolean(kBookSection, "Header")) options |= poHeader;
    if (book.GetBoolean(kBookSection, "Footer")) options |= poFooter;
    bool numbers = (data.Flags & kUsePageNumbers) != 0;
    for (int i = 1; i < book.Count() && !numbers; ++i) numbers = book.Chapter(i)->GetBoolean("PageNumbers");
    if (numbers) options |= poPageNumbers;
    return options;
}

// A number the book file holds in another form the file accepts ("$42", "+5", "300"), in the form the
// dialog writes ("66", "5", "255"); other texts as they are, to be refused or left blank.
std::string DialogNumber(const std::string& stored) {
    std::uint8_t value = 0;
    if (FieldNumber(stored) >= 0 || !ParseProfileByte(stored, value)) return stored;
    return std::to_string(value);
}

TPrintOptionsProblem Problem(int field, std::string message) { return {std::move(message), field}; }

std::string Num(int n) { return std::to_string(n); }

}  // namespace

TPrintOptionsProblem CheckPrintOptions(const TPrintOptionsData& data, const TBook& book) {
    int value[5];
    auto fields = NumberFields(data);
    for (int i = 0; i < 5; ++i) {
        value[i] = FieldNumber(fields[static_cast<std::size_t>(i)]->Get());
        if (value[i] < 0) return Problem(i, std::string(kFieldNames[i]) + " must be a whole number from 0 to 255.");
    }
    TPaper paper;
    if (const std::string name = Trim(data.Paper.Get()); !name.empty() && !PaperByName(name, paper))
        return Problem(-1, "Paper size must be empty or " + PaperNames() + ".");
    if (!(data.Flags & kUseMargins)) return {};  // the margins and the page length are not used
    const int lines = value[kLinesField], left = value[kLeftField], right = value[kRightField];
    const int top = value[kTopField], bottom = value[kBottomField];
    if (right <= left) {
        if (left == 255) return Problem(kLeftField, "Left must be less than 255, so Right can be greater.");
        return Problem(kRightField, "Right must be greater than Left: " + Num(left + 1) + " or more.");
    }
    const std::uint32_t options = PageOptions(data, book);
    int lowest = -1;  // the smallest bottom that leaves room for text under this top
    for (int b = 0; b <= 255 && lowest < 0; ++b)
        if (PageShape(options, top, b).BodyLines > 0) lowest = b;
    if (lowest < 0) {
        int highest = 0;
        while (highest < 255 && PageShape(options, highest + 1, 255).BodyLines > 0) ++highest;
        return Problem(kTopField, "A page has no room for text: Top must be " + Num(highest) + " or less.");
    }
    if (bottom < lowest) {
        // When a bottom low enough for text would not fit the page length, the top is what to lower.
        int highestTop = -1;
        for (int t = top; t >= 0 && highestTop < 0; --t)
            if (PageShape(options, t, bottom).BodyLines > 0) highestTop = t;
        if (highestTop >= 0 && lines > 0 && PageShape(options, top, lowest).Lines > lines)
            return Problem(kTopField, "A page has no room for text: Top must be " + Num(highestTop) +
                                          " or less with Bottom " + Num(bottom) + ".");
        return Problem(kBottomField, "A page has no room for text: Bottom must be " + Num(lowest) +
                                         " or more with Top " + Num(top) + ".");
    }
    // A page longer than Lines Per Page is laid out as it stands, so its length refuses nothing.
    return {};
}

TPrintOptionsData ReadPrintOptions(const TBook& book, std::string_view destination) {
    TPrintOptionsData data;
    auto fields = NumberFields(data);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->Set(DialogNumber(book.GetString(kBookSection, kNumberKeys[i])));
    if (book.GetBoolean(kBookSection, "PageNumbers")) data.Flags |= kUsePageNumbers;
    if (book.GetBoolean(kBookSection, "Margins")) data.Flags |= kUseMargins;
    const TDestinationFields where =
        DestinationFields(destination.empty() ? BookPrintDestination(&book) : std::string(destination));
    data.Destination.Port = where.Choice;
    data.Destination.Queue.Set(where.Queue);
    data.Destination.Path.Set(where.Path);
    data.Title.Set(book.GetString(kBookSection, "Title"));
    data.Paper.Set(book.GetString(kBookSection, "Paper"));
    return data;
}

bool PrintOptionsStorable(const TPrintOptionsData& data) {
    auto holdsBracket = [](const std::string& s) { return s.find('[') != std::string::npos; };
    for (const auto* field : NumberFields(data))
        if (holdsBracket(field->Get())) return false;
    return !holdsBracket(data.Title.Get()) && !holdsBracket(data.Paper.Get());
}

void WritePrintOptions(TBook& book, const TPrintOptionsData& data, std::string_view portKey) {
    PProfileSection section = book.FindSection(kBookSection);
    if (!section) return;
    StoreBoolean(*section, "PageNumbers", (data.Flags & kUsePageNumbers) != 0);
    StoreBoolean(*section, "Margins", (data.Flags & kUseMargins) != 0);
    auto fields = NumberFields(data);
    for (std::size_t i = 0; i < fields.size(); ++i) StoreString(*section, kNumberKeys[i], fields[i]->Get());
    StoreString(*section, "Title", data.Title.Get());
    StoreString(*section, "Paper", Trim(data.Paper.Get()));
    if (!portKey.empty()) StoreKey(*section, "Port", portKey, portKey == PortName(0));
}

}  // namespace lecterna
