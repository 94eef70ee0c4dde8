# Run by `cmake --install`, where the prefix given then decides the places: quorvia.ini in
# /etc/quorvia (PREFIX/etc/quorvia for another prefix than /usr), naming /var/lib/quorvia
# (PREFIX/var/lib/quorvia) as the data folder, and the links to it and to the programs.
# Expects quorvia_packaging_dir, quorvia_app_dir (relative to the prefix) and quorvia_bin_dir.
set(prefix "${CMAKE_INSTALL_PREFIX}")
if(prefix STREQUAL "/usr")
  set(config_dir /etc/quorvia)
  set(fonts_conf_dir /etc/fonts/conf.d)
  set(QUORVIA_INSTALL_DATA_DIR /var/lib/quorvia)
else()
  set(config_dir ${prefix}/etc/quorvia)
  set(fonts_conf_dir ${prefix}/etc/fonts/conf.d)
  set(QUORVIA_INSTALL_DATA_DIR ${prefix}/var/lib/quorvia)
endif()
set(root "$ENV{DESTDIR}")

# An administrator's settings are never overwritten by a later install.
if(EXISTS "${root}${config_dir}/quorvia.ini")
  message(STATUS "Kept: ${root}${config_dir}/quorvia.ini")
else()
  message(STATUS "Installing: ${root}${config_dir}/quorvia.ini")
  configure_file("${quorvia_packaging_dir}/quorvia.ini.in" "${root}${config_dir}/quorvia.ini" @ONLY)
endif()

# The programs on the PATH and the program folder's quorvia.ini as links: a program finds its
# folder (its libraries, skins and settings) through its own resolved path.
file(MAKE_DIRECTORY "${root}${prefix}/${quorvia_bin_dir}")
foreach(program quorvia quorviadb)
  message(STATUS "Installing: ${root}${prefix}/${quorvia_bin_dir}/${program}")
  file(CREATE_LINK "../${quorvia_app_dir}/${program}" "${root}${prefix}/${quorvia_bin_dir}/${program}" SYMBOLIC)
endforeach()
message(STATUS "Installing: ${root}${prefix}/${quorvia_app_dir}/quorvia.ini")
file(CREATE_LINK "${config_dir}/quorvia.ini" "${root}${prefix}/${quorvia_app_dir}/quorvia.ini" SYMBOLIC)

# The font alias is switched on as Debian's font packages do it: a link in fontconfig's folder.
file(MAKE_DIRECTORY "${root}${fonts_conf_dir}")
message(STATUS "Installing: ${root}${fonts_conf_dir}/65-quorvia-b-nazanin.conf")
file(CREATE_LINK "${prefix}/share/fontconfig/conf.avail/65-quorvia-b-nazanin.conf"
     "${root}${fonts_conf_dir}/65-quorvia-b-nazanin.conf" SYMBOLIC)
