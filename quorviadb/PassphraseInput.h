#pragma once

#include <QString>

#include <optional>

namespace quorvia {

/// Where quorviadb takes a backup's passphrase from: never from its arguments (other users see
/// those), but from a file descriptor a script hands it, or typed on the terminal, not shown.
class PassphraseInput {
public:
    /// The longest passphrase read, in bytes.
    static constexpr int MaxBytes = 4096;

    /// The first line read from `fd` (up to, not including, its line end); nullopt with `error`
    /// when there is none.
    static std::optional<QString> fromDescriptor(int fd, QString* error);

    /// Asks on the controlling terminal with `prompt`, echo off; with `confirm`, asks a second
    /// time and refuses two different answers. nullopt with `error` when there is no terminal,
    /// the typing was cancelled (Ctrl-C, Ctrl-D) or the two answers differ.
    static std::optional<QString> fromTerminal(const QString& prompt, bool confirm, QString* error);
};

} // namespace quorvia
