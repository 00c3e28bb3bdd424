# Per package: the zip is Dashlings-windows-x64.zip, holding the folder of
# that name; the installer is Dashlings-setup-x64.exe.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME Dashlings-setup-x64)
endif()
