/*
 * Reads the settings row, telling an empty table from a failed read by the view's error text:
 * without a row, only a non-empty error is a failure.
 */
#include "core/ClinicSettingsReader.h"

#include "core/RecordView.h"
#include "core/Schema.h"

namespace quorvia {

StoreResult<std::optional<ClinicSettings>> ClinicSettingsReader::read()
{
    const RecordView theme(DatabaseKind::Settings, Schema::Theme::Table);
    if (theme.hasRow())
        return std::optional<ClinicSettings>(ClinicSettings::fromView(theme));
    if (!theme.lastError().isEmpty())
        return Failure{FailureKind::ReadFailed, theme.lastError()};
    return std::optional<ClinicSettings>();
}

} // namespace quorvia
