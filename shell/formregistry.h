#pragma once
// The forms the main window opens, by section (1-12) and sub-button (1-8). Each subsystem
// registers its openers at program start; an opener creates its form, shows it modally
// and frees it. The main window's access and network checks run before the opener.
#include <functional>

namespace shell {

using FormOpener = std::function<void()>;

void RegisterForm(int seccion, int boton, FormOpener opener);
// The opener of a section's sub-button, or nullptr when nothing is registered there.
const FormOpener* FormFor(int seccion, int boton);
// Every registration dropped (tests).
void ClearForms();

}  // namespace shell
