/*
 * Zeroes secrets in raw memory and in strings, each string while its size still spans the bytes.
 */
#include "foundation/SecretWipe.h"

#include <string.h>

void wipeSecret(void* data, std::size_t size)
{
	explicit_bzero(data, size);
}

void wipeSecret(std::string& text)
{
	wipeSecret(text.data(), text.size());
	text.clear();
}

void replaceSecret(std::string& secret, std::string& text)
{
	wipeSecret(secret);
	secret.assign(text);
	wipeSecret(text);
}
