#pragma once
// The maintenance section's packing, data tools and annual closing, registered as the
// forms of their sub-buttons (the splash's sort on a new data folder goes through the
// same registration).
namespace shell {

void RegisterMantenimiento();

}  // namespace shell
