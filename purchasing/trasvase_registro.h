#pragma once
// The booking of the wholesaler review ("&Importar" of Tf_ayala), handed to the form.
namespace purchasing {

void RegistrarContabilizacion();

}  // namespace purchasing
