#pragma once

#include "core/ClinicSettings.h"
#include "core/StoreResult.h"

#include <QByteArray>

namespace quorvia {

/// The clinic's settings: the one row of Theme in the settings database, and the logo file
/// beside it. Each operation reads or stores on its own.
class ClinicSettingsStore {
public:
    /// The settings row. NotFound when the table has no row; ReadFailed when it could not be read.
    static StoreResult<ClinicSettings> read();

    /// Stores the name, the address and the six contact lines (not the logo flag, which is
    /// stored on its own). NotFound when there is no row to store them in; WriteFailed when the
    /// store refused the change.
    static StoreOutcome saveDetails(const ClinicSettings& settings);

    /// Stores whether reports show the clinic logo. NotFound and WriteFailed as saveDetails.
    static StoreOutcome saveLogoFlag(bool shown);

    /// The logo file's bytes, a picture in whatever format it was stored. NotFound when there
    /// is no logo; ReadFailed when the file could not be read.
    static StoreResult<QByteArray> readLogo();

    /// Replaces the logo file by the bytes of a picture, only once they are all written: on a
    /// failure (WriteFailed) the earlier logo stays as it was.
    static StoreOutcome saveLogo(const QByteArray& picture);
};

} // namespace quorvia
