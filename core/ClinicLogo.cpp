#include "ClinicLogo.h"

#include "AppDir.h"

namespace quorvia {

QString clinicLogoPath()
{
    return dataFile(QStringLiteral(".jpg"));
}

} // namespace quorvia
