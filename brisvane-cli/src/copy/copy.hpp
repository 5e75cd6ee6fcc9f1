#pragma once

#include "copy/copy_args.hpp"

namespace brisvane::cli {

/// The cp command: files and folders to or from one server, over SFTP.
Task<ExitStatus> run_copy(CopyArgs args);

}  // namespace brisvane::cli
