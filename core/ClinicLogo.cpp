/*
 * Builds the logo's path in the data folder, without checking that the file exists.
 */
#include "core/ClinicLogo.h"

#include "core/AppDir.h"

namespace quorvia {

QString clinicLogoPath()
{
    return dataFile(QStringLiteral(".jpg"));
}

} // namespace quorvia
