/*
 * Membership is one bit per command number, so a single command is tested or changed by index,
 * while union, difference and intersection work on the whole bit array. The compound operators
 * change the set in place and return it, so they can be chained.
 */
#pragma once
// TCommandSet: a set of command numbers, any of 0 .. 65535.
#include <bitset>
#include <initializer_list>

#include "tui/commands.h"

namespace lecterna {

class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<TCommand> commands) {
        for (TCommand c : commands) EnableCmd(c);
    }

    // test throws for an index past the end, which a 16-bit command cannot reach.
    bool Has(TCommand cmd) const { return bits_.test(cmd); }
    void EnableCmd(TCommand cmd) { bits_.set(cmd); }
    void DisableCmd(TCommand cmd) { bits_.reset(cmd); }
    void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    // Commands in s that are not in this set are ignored: {1, 2, 3} less {2, 9} leaves {1, 3}.
    void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    // Every command from first to last, both included.
    void EnableRange(TCommand first, TCommand last);
    void DisableRange(TCommand first, TCommand last);
    void EnableAll() { bits_.set(); }
    bool IsEmpty() const { return bits_.none(); }

    TCommandSet& operator+=(TCommand cmd) {
        EnableCmd(cmd);
        return *this;
    }
    TCommandSet& operator-=(TCommand cmd) {
        DisableCmd(cmd);
        return *this;
    }
    TCommandSet& operator+=(const TCommandSet& s) {
        EnableCmd(s);
        return *this;
    }
    TCommandSet& operator-=(const TCommandSet& s) {
        DisableCmd(s);
        return *this;
    }
    TCommandSet& operator&=(const TCommandSet& s) {
        bits_ &= s.bits_;
        return *this;
    }
    friend TCommandSet operator|(TCommandSet a, const TCommandSet& b) { return a += b; }
    friend TCommandSet operator&(TCommandSet a, const TCommandSet& b) { return a &= b; }
    bool operator==(const TCommandSet&) const = default;

private:
    // 65536 bits take 8 KB inside the object, so every copy of a set moves that much.
    std::bitset<65536> bits_;
};

}  // namespace lecterna
