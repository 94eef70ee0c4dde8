#include "ClinicLogo.h"

#include "AppDir.h"

namespace quorvia {

QString clinicLogoPath()
{
    return appFile(QStringLiteral(".jpg"));
}

} // namespace quorvia
