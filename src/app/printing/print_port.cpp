#include "app/printing/print_port.h"

#include "app/printing/print_destination_dialog.h"
#include "book/text_utils.h"
#include "print/pdf_device.h"
#include "print/print_destination.h"
#include "print/print_file_guard.h"
#include "print/spooler_request.h"
#include "system/file_write.h"
#include "system/files.h"
#include "system/path.h"
#include "system/program_files.h"

namespace lecterna {

std::uint16_t PortChoice(std::string_view portKey) {
    const std::string port = UpperCase(portKey.substr(0, 4));
    if (port == "LPT3") return 2;
    if (port == "LPT2") return 1;
    return 0;
}

std::string PortName(std::uint16_t choice) {
    if (choice >= kPortChoices) choice = 0;
    return "LPT" + std::to_string(choice + 1);
}

std::string BookPrintDestination(const TBook* book) {
    if (!book) return PortName(0);
    const std::string key = Trim(book->GetString(kBookSection, "Port"));
    if (IsSpoolerDestination(key)) return key;
    return PortName(PortChoice(key));
}

TDestinationFields DestinationFields(std::string_view destination) {
    TDestinationFields fields;
    if (int port = PrinterPortNumber(destination)) {
        fields.Choice = static_cast<std::uint16_t>(port - 1);
    } else if (IsSpoolerDestination(destination)) {
        fields.Choice = kSpoolerChoice;
        fields.Queue = std::string(SpoolerQueueName(destination));
    } else if (!destination.empty()) {
        fields.Choice = IsPdfDestination(destination) ? kPdfChoice : kFileChoice;
        fields.Path = std::string(destination);
    }
    return fields;
}

TDestinationFields DestinationFieldsOf(const TDestinationData& data) {
    return {data.Port, data.Queue.Get(), data.Path.Get()};
}

std::string DefaultQueueEntry(std::string_view name) { return std::string(name) + " (default)"; }

std::string ChosenDestination(const TDestinationFields& fields, std::string& why) {
    if (fields.Choice < kPortChoices) return PortName(fields.Choice);
    if (fields.Choice == kSpoolerChoice) {
        const std::string text = Trim(fields.Queue);
        const std::string name = text.substr(0, text.find(' '));
        if (name.empty() || text == DefaultQueueEntry(name)) return "lp";
        if (!IsValidQueueName(name)) {
            why = "Queue must be a name of letters, digits, \"-\", \"_\" and \".\".";
            return "";
        }
        return "lp:" + name;
    }
    const std::string path = Trim(fields.Path);
    const bool pdf = fields.Choice == kPdfChoice;
    if (path.empty()) {
        why = pdf ? "Path must name the PDF file." : "Path must name the print file.";
        return "";
    }
    if (!pdf || IsPdfDestination(path)) return FExpand(path);
    // The print file's name offered or typed before becomes the PDF's: book.prn gives book.pdf.
    const std::size_t dot = path.size() >= 4 ? path.size() - 4 : 0;
    const bool prn =
        path.size() > 4 && path[dot] == '.' && UpperCase(path.substr(dot)) == ".PRN" && path[dot - 1] != '/';
    return FExpand((prn ? path.substr(0, dot) : path) + ".pdf");
}

bool MissingPort(std::string_view destination) {
    const int port = PrinterPortNumber(destination);
    return port != 0 && !PathExists(PortDevicePath(port));
}

std::string RunPrintDestination(std::string_view destination) {
    if (destination.empty() || PrinterPortNumber(destination) != 0 || IsSpoolerDestination(destination))
        return std::string(destination);
    return FExpand(destination);
}

namespace {

// NAME.prn in folder, or NAME-pages.prn when NAME.prn is a file of the book (a text named report.prn).
std::string PrintFileIn(const std::string& folder, const std::string& name, const TBook& book) {
    const std::string offer = NormalizePath(folder + name + ".prn");
    if (PrintFileRefusal(offer, &book).empty()) return offer;
    return NormalizePath(folder + name + "-pages.prn");
}

}  // namespace

std::string OfferedPrintFile(const TBook& book) {
    if (book.FileName.empty()) return {};
    const TPathParts parts = FSplit(book.FileName);
    const std::string beside = PrintFileIn(FSplit(FExpand(book.FileName)).Dir, parts.Name, book);
    // Loose texts are often the system's own documentation: their print file goes to the user's home,
    // as it does where the book's folder cannot be written.
    const TFileFacts folder = FileFactsOf(FolderPart(beside));
    if (!book.Loose && folder.Writable) return beside;
    const std::string home = EnvironmentValue("HOME");
    if (home.empty() || home[0] != '/') return beside;
    const TFileFacts homeFolder = FileFactsOf(home);
    if (!homeFolder.Folder || !homeFolder.Writable) return beside;
    return PrintFileIn(home + "/", parts.Name, book);
}

}  // namespace lecterna
