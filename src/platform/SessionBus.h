// Пигмик — whether the session bus answers at all. A bus that takes connections and never
// answers holds every D-Bus call of the toolkit for its full time-out (the accessibility bridge
// makes several before the first window appears); asking it once with a short patience first
// lets the program do without it.
#pragma once

// True when the session bus's address names a bus that takes the connection but does not answer
// within `ms`. False when it answers, refuses at once, or cannot be asked this way (an address
// of another kind): then the toolkit finds out quickly by itself.
bool SessionBusSilent(int ms);

// Run before the application object exists: when the session bus is silent, keeps the toolkit
// (the accessibility bridge above all) from waiting on it and says so on stderr. Call
// FinishSessionBusGuard() once the application object exists.
void GuardAgainstSilentSessionBus(int ms);
void FinishSessionBusGuard();
