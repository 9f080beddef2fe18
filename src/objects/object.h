#pragma once
// The root of the object kinds that collections own and dispose through FreeItem.

namespace lecterna {

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
};
using PObject = TObject*;

}  // namespace lecterna
