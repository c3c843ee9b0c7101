// Installs one file unless the installed copy carries a higher build number,
// and reports it on the console and in the closing message.
#ifndef QUARN_INSTALLER_FILE_INSTALL_H
#define QUARN_INSTALLER_FILE_INSTALL_H

#include <string>

#include "installer/install_report.h"

namespace quarn::installer {

void InstallFile(const std::string& source, const std::string& destination, InstallReport& report);

// Reports an entry that is not installed because it cannot be handled safely
// (a path too long for the buffers, or a link, which could lead anywhere on
// the machine): it is left alone and counts as a failed copy.
void ReportRefusedEntry(const std::string& name, InstallReport& report);

}  // namespace quarn::installer

#endif
