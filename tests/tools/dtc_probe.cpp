// Reads DTC texts, one per line, and prints what the parser makes of each:
//   <ClassName> <to_JSON text>      a record
//   none                            a type that selects no class
//   error <kind>: <message>         the text was refused
// Lines are taken as they are (a trailing CR included), so bad bytes show up.
#include "dtc/util/message_util.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    bool pretty = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pretty") {
            pretty = true;
        } else {
            std::cerr << "usage: dtc_probe [--pretty] < texts\n";
            return 2;
        }
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            auto record = dtc::MessageUtil::parse_incoming_message(line);
            if (!record)
                std::cout << "none\n";
            else
                std::cout << record->get_message_type_name() << ' ' << record->to_JSON({.pretty = pretty}) << '\n';
        } catch (const lib::JsonParseError& e) {
            std::cout << "error parse: " << e.what() << '\n';
        } catch (const dtc::MessageTypeError& e) {
            std::cout << "error type: " << e.what() << '\n';
        } catch (const dtc::MissingKeyError& e) {
            std::cout << "error missing-key: " << e.what() << '\n';
        } catch (const dtc::RecordFormError& e) {
            std::cout << "error record-form: " << e.what() << '\n';
        } catch (const std::exception& e) {
            std::cout << "error other: " << e.what() << '\n';
        }
    }
    return 0;
}
