# The Debian package `velorix` (scripts/package.sh): the install rules' files under /usr. Depends
# holds the libraries the program links (dpkg-shlibdeps) and, listed here, what it loads at run
# time: libmpv, the QML modules its views import (QtQuick pulls in QtQml and its Models and
# WorkerScript; the Material style imports Window, Templates and the Basic style of Controls), the
# fonts the views ask for (the icon font is compiled in) and the certificates that https checks need.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Velorix <soporte@velorix.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Películas, series, canales en vivo y programas grabados")
set(CPACK_PACKAGE_DESCRIPTION "Aplicación de escritorio del servicio de streaming Velorix: catálogo de \
películas y series, favoritos, canales de TV en vivo y programas grabados, reproducidos dentro de la \
ventana.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELORIX_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(velorix_runtime_depends
    libmpv2
    qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick-window qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts
    fonts-roboto fonts-noto-color-emoji ca-certificates)
list(JOIN velorix_runtime_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Without it a Wayland session runs the app through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
