#pragma once

// Qt Quick 6.4 exposes a password field's typed text to assistive technology. This installs an
// accessibility factory that presents every text input in password echo mode with its masked
// text instead, keeping its name, focus and position.
void installPasswordAccessibility();
