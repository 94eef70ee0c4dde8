#!/bin/sh
# Installer inside a Quorvia setup (see scripts/make-release): installs the program into the
# folder given as its only argument and adds a desktop menu entry for it.
#
# The clinic's own files in that folder (both databases, the logo, the skin choice, the update
# settings) are never touched: the setup carries none of them. Each program file is copied beside its target and renamed over
# it, so a program that is still running (the updater that started this setup) keeps its old
# file and the folder never holds a half-written one.
set -eu
# makeself runs this under umask 077: what is installed must be usable by every user.
umask 022

target="${1:-}"
if [ -z "$target" ]; then
  echo "Quorvia setup: give the installation folder, e.g. setup-Quorvia.exe /opt/quorvia" >&2
  exit 2
fi
case "$target" in
  /*) ;;
  *) target="${USER_PWD:-$PWD}/$target" ;;
esac
# The installation folder is everyone's to start the program from (an earlier setup left 0700);
# a folder that is not one (a home folder given by mistake) keeps its mode.
if [ ! -d "$target" ] || [ -f "$target/VERSION" ]; then
  mkdir -p "$target"
  chmod 0755 "$target"
fi
mkdir -p "$target/skin"
chmod 0755 "$target/skin"

put()
{
  # put SOURCE DEST MODE
  tmp="$2.setup-new.$$"
  cp -P "$1" "$tmp"
  [ -L "$tmp" ] || chmod "$3" "$tmp"
  mv -f "$tmp" "$2"
}

# Everything the setup carries except this installer: programs stay executable, the rest is
# plain data. Nothing in the folder is deleted. VERSION comes last, once all else is in place.
for file in * skin/*; do
  [ "$file" = install.sh ] || [ "$file" = VERSION ] && continue
  [ -d "$file" ] && continue
  if [ -x "$file" ] && [ ! -L "$file" ]; then mode=0755; else mode=0644; fi
  put "$file" "$target/$file" "$mode"
done

# Desktop entry: Exec and Icon name the installed files; the path is quoted for the entry's
# own rules (a double quote, backquote, dollar sign or backslash is escaped, a % doubled).
escaped="$(printf '%s' "$target" | sed -e 's/[\\"`$]/\\\\&/g' -e 's/%/%%/g')"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
entry="$applications/quorvia.desktop"
cat >"$entry.setup-new.$$" <<EOF
[Desktop Entry]
Type=Application
Name=Quorvia
Exec="$escaped/quorvia"
Path=$target
Icon=$target/quorvia.svg
Terminal=false
Categories=Office;MedicalSoftware;
EOF
mv -f "$entry.setup-new.$$" "$entry"

# "B Nazanin", named by the documents and reports, stands for a Persian font of this system in
# every program of the user who installs, as the menu entry is theirs.
fonts="${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d"
mkdir -p "$fonts"
put fontconfig/65-quorvia-b-nazanin.conf "$fonts/65-quorvia-b-nazanin.conf" 0644

put VERSION "$target/VERSION" 0644

echo "Quorvia $(cat VERSION) installed in $target"
