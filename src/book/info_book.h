#pragma once
// GNU Info manuals as books held in memory: each node a chapter, in the file's order, titled with the
// node's name, its text the node's without the header line; a split manual's parts are read through its
// indirect table. The chapters read their bytes from memory (TChapter::Text), which they share, and find
// their links with a TInfoLinks. Nothing is written until the user saves the book.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"
#include "book/info_links.h"
#include "book/text_links.h"

namespace lecterna {

// The folders a manual is looked for in: those of infoPath (as INFOPATH gives them, ":" between them, an
// empty one standing for the usual ones), then /usr/share/info and /usr/local/share/info; each once.
std::vector<std::string> InfoFolders(std::string_view infoPath);

// The file of the manual name as info finds it in folders: name.info, then name, each as it is or
// compressed (.gz, .xz, .bz2, .zst); "" and "dir" name the directory. A name holding "/" is a path as it
// is. Empty when no folder holds it.
std::string FindInfoManual(std::string_view name, const std::vector<std::string>& folders);

// Whether path names an Info file: its name, a compression's ending left out, ends in ".info" or
// ".info-N", or its first bytes hold a node separator and a "File:" header.
bool IsInfoFile(const std::string& path);

// An entry of a manual's index: the text it lists and where it leads.
struct TInfoIndexEntry {
    std::string Text;
    std::string Node;
    std::int32_t Line = 0;
};

// What the nodes of one manual share.
struct TInfoManualData {
    std::string Name;  // the manual's name ("grep"), by which its links name it
    std::vector<TInfoIndexEntry> Index;  // the entries of its index nodes, in order
};

// The links of one node, and where its header leads.
class TInfoLinks : public TLinkFinder {
public:
    TInfoLinks(std::shared_ptr<const TInfoManualData> manual, std::string header);
    void LinksOf(const TChapter& chapter, std::int32_t line, std::vector<TTextLink>& links) const override;
    // n, p, u, t, l, [, ], i and d move about the manual.
    bool TakesKey(char key) const override;
    // n, p, u: the header's Next, Prev and Up; t: the manual's Top.
    bool KeyLink(char key, TLinkTarget& target) const override;

    const TInfoManualData& Manual() const { return *manual_; }

private:
    std::shared_ptr<const TInfoManualData> manual_;
    std::string next_, prev_, up_;
};

// The Info links of chapter, when it is a node of a manual; else nullptr.
const TInfoLinks* InfoLinksOf(const TChapter& chapter);

// The manual at path (its main file; the parts beside it) as a book, its book section of default print
// settings with the manual's first line as Title. problems gets a sentence for each thing wrong with it
// (a damaged tag table, a missing part); the nodes that could be read stay. Empty, with *why Unreadable,
// when the file cannot be read, or with the problem "The manual holds no node." when no node is found;
// *why Cancelled when cancel stopped it.
std::unique_ptr<TBook> InitInfoBook(const std::string& path, TLoadError* why, std::vector<std::string>& problems,
                                    TLoadProgress progress, TLoadCancel cancel);

}  // namespace lecterna
