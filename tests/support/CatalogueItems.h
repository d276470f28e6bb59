#pragma once

// Installs the item types that the scripted server's catalogue (tests/servers/catalogue.py) and
// the game fuzz seeds use, with the demo asset set's ids and the flags that decide an item
// record's fields: ground, animated water, stackable coins, a fluid flask and a bag. Other ids
// stay without a type. The caller clears the item types when done.
void installCatalogueItemTypes();
