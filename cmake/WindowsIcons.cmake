# The icon of the Windows build: the same drawings as the Linux icons,
# rendered on the build machine, since Qt for Windows is built here without
# its SVG module. The .ico goes into the executable's resources (app/), the
# PNGs into Qt's resources as the window icon (ui/).
#
# Cross-compiled, the renderer is the build machine's own apqr_icon_png,
# APQR_HOST_ICON_PNG (cmake/Windows.cmake builds it).

set(apqr_drawings ${PROJECT_SOURCE_DIR}/packaging)
set(apqr_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(APQR_WINDOWS_ICON_PNGS "")
# Explorer's and the taskbar's sizes; the small ones have drawings of their
# own for their pixel grid, the others scale the main drawing.
foreach(size 16 24 32 48 256)
  set(png ${apqr_icon_dir}/de.apqr.Apqr-${size}.png)
  if(EXISTS ${apqr_drawings}/de.apqr.Apqr-${size}.svg)
    set(render ${size} ${apqr_drawings}/de.apqr.Apqr-${size}.svg)
  else()
    set(render --scaled ${size} ${apqr_drawings}/de.apqr.Apqr.svg)
  endif()
  list(GET render -1 drawing)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${apqr_icon_dir}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${APQR_HOST_ICON_PNG} ${render} ${png}
    DEPENDS ${drawing} ${APQR_HOST_ICON_PNG} apqr_host_tools
    COMMENT "Rendering the ${size} px icon")
  list(APPEND APQR_WINDOWS_ICON_PNGS ${png})
endforeach()

set(APQR_WINDOWS_ICO ${apqr_icon_dir}/de.apqr.Apqr.ico)
add_custom_command(OUTPUT ${APQR_WINDOWS_ICO}
  COMMAND ${APQR_HOST_ICON_PNG} --ico ${APQR_WINDOWS_ICO} ${APQR_WINDOWS_ICON_PNGS}
  DEPENDS ${APQR_WINDOWS_ICON_PNGS} ${APQR_HOST_ICON_PNG}
  COMMENT "Packing the Windows icon")
add_custom_target(apqr_windows_icons DEPENDS ${APQR_WINDOWS_ICO})
