/* wintab.h for Qt's tablet support, built on Wine's LGPL copy of the Wintab headers (libwine-dev),
 * which expect three macros from Wine's own winnt.h that MinGW-w64's headers do not have. */
#ifndef VELORIX_WINTAB_SHIM_H
#define VELORIX_WINTAB_SHIM_H
#include <windows.h>
#ifndef API
#define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine-wintab.h"
#endif
