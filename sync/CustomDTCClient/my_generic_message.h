// A DTC message made of one insertion-ordered map, sent exactly as built.
#pragma once

#include "lib/base_message_type.h"

#include <string>

namespace custom_dtc_client {

// The map's text keeps its members in insertion order and its nulls, sorts
// and masks nothing ({"Type": 10100, "RequestID": 2224, ...}; reals as their
// shortest round-trip text, 45720.0 keeping its point). The logging switch
// changes nothing.
class MyGenericMessage : public lib::BaseMessageType {
public:
    explicit MyGenericMessage(lib::OrderedJson d);

    // "CustomType_" and the map's "Type" (CustomType_10100).
    std::string get_message_type_name() const override;
    lib::OrderedJson attributes() const override { return d; }

    lib::OrderedJson d;

protected:
    std::string write_text(lib::JsonOptions options) const override;
};

}  // namespace custom_dtc_client
