#include "app/print_settings.h"

#include <array>
#include <memory>
#include <string>

#include "app/print_port.h"

namespace lecterna {

namespace {

constexpr std::string_view kNumberKeys[] = {"LinesPerPage", "MarginLeft", "MarginRight", "MarginTop",
                                            "MarginBottom"};

// The record's five number fields, in the order of kNumberKeys.
template <class TData>
auto NumberFields(TData& data) {
    return std::array{&data.LinesPerPage, &data.MarginLeft, &data.MarginRight, &data.MarginTop,
                      &data.MarginBottom};
}

// Sets key of section to value; adds the key after the last entry when it is missing and value is not
// what a missing key reads as (missingValue).
void StoreKey(TProfileSection& section, std::string_view key, std::string_view value, bool missingValue) {
    // An entry already there takes the value even when it equals what a missing key reads as;
    // otherwise the old setting would survive.
    if (PProfileEntry entry = section.FindEntry(key)) {
        entry->SetValue(value);
        return;
    }
    if (missingValue) return;
    std::unique_ptr<TProfileEntry> entry = TProfileEntry::Init(std::string(key) + "=");
    if (!entry) return;  // low memory: the setting stays as the file has it
    entry->SetValue(value);
    // Insert is passed a plain pointer, and a grown count is the sign that the section took the
    // entry. If it did not, the unique_ptr still owns the entry and frees it.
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

}  // namespace

TPrintOptionsData ReadPrintOptions(const TBook& book) {
    TPrintOptionsData data;
    auto fields = NumberFields(data);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->Set(book.GetString(kBookSection, kNumberKeys[i]));
    if (book.GetBoolean(kBookSection, "PageNumbers")) data.Flags |= kUsePageNumbers;
    if (book.GetBoolean(kBookSection, "Margins")) data.Flags |= kUseMargins;
    data.Port = PortChoice(book.GetString(kBookSection, "Port"));
    data.Title.Set(book.GetString(kBookSection, "Title"));
    return data;
}

bool PrintOptionsStorable(const TPrintOptionsData& data) {
    auto holdsBracket = [](const std::string& s) { return s.find('[') != std::string::npos; };
    for (const auto* field : NumberFields(data))
        if (holdsBracket(field->Get())) return false;
    return !holdsBracket(data.Title.Get());
}

void WritePrintOptions(TBook& book, const TPrintOptionsData& data, bool writePort) {
    PProfileSection section = book.FindSection(kBookSection);
    if (!section) return;
    StoreBoolean(*section, "PageNumbers", (data.Flags & kUsePageNumbers) != 0);
    StoreBoolean(*section, "Margins", (data.Flags & kUseMargins) != 0);
    auto fields = NumberFields(data);
    for (std::size_t i = 0; i < fields.size(); ++i) StoreString(*section, kNumberKeys[i], fields[i]->Get());
    StoreString(*section, "Title", data.Title.Get());
    if (writePort) StoreKey(*section, "Port", PortName(data.Port), data.Port == 0);
}

}  // namespace lecterna
