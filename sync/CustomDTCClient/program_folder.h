// The folder that holds the running program's executable, where the client keeps its database.
#pragma once

#include <filesystem>

namespace custom_dtc_client {

// The folder of the running executable, whatever the working directory is.
// Falls back to the folder of argument zero (made absolute) when the system
// cannot tell, and to the working directory when that is unknown too.
std::filesystem::path program_folder();

}  // namespace custom_dtc_client
