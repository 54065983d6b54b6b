#pragma once
// The theme's preferred font on the library's labels: when the theme names a font, the label takes
// the face of that name at the point size it has (its nib's); a face the platform does not know
// leaves the label with no font (the default label font shows). Without a name nothing changes.
// Main thread only.

namespace plat::ui {
class Label;
}

namespace vemo {

void applyPreferredFont(plat::ui::Label& label);

}  // namespace vemo
