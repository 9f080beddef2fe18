#pragma once
// TCheckBoxes: a cluster of on/off items, drawn " [X] ". Bit i of Value is item i (at most 16 items);
// pressing an item flips its bit. The data record is Value, 16 bits (see cluster.h).
#include "tui/cluster.h"

namespace lecterna {

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
};
using PCheckBoxes = TCheckBoxes*;

}  // namespace lecterna
