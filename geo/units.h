// Units the whole system shares.
#pragma once

// Metres in a nautical mile. The tow distance of BRONVELT2.INP (metres) has
// always been converted to the plot's nautical miles with 1853 m, not the
// international 1852: kept, so that the bearing origins of every stored
// survey stay where they were worked out (the 0.05 % lies far below what a
// tow distance is known to). Every conversion between metres and nautical
// miles uses it: the live program, the offline tools and the simulator.
inline constexpr double METRES_PER_NM = 1853.0;
