#pragma once
// The wholesaler readers plugged into the import form, one for each entry of its list.
namespace purchasing::forms {

void RegistrarLectores();

}  // namespace purchasing::forms
