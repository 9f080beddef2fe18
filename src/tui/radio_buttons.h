#pragma once
// TRadioButtons: a cluster of which exactly one item is chosen, drawn " (•) ". Value is the index of the
// chosen item; pressing an item chooses it, and so does moving the cursor onto it with the arrows. The
// data record is Value, 16 bits (see cluster.h).
#include "tui/cluster.h"

namespace lecterna {

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
    void MovedTo(int item) override;
    void SetData(const void* record) override;  // the cursor follows the chosen item
};
using PRadioButtons = TRadioButtons*;

}  // namespace lecterna
