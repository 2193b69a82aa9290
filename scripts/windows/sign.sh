#!/usr/bin/env bash
# Signs Windows programs in place (Authenticode, SHA-256) with osslsigncode, when a certificate and
# its key are given; otherwise does nothing and says so once.
#   VELORIX_SIGN_CERT=cert.pem VELORIX_SIGN_KEY=key.pem scripts/windows/sign.sh FILE.exe...
#   VELORIX_SIGN_PASS      the key's password, if it has one
#   VELORIX_SIGN_TIMESTAMP a timestamp server's URL (RFC 3161), so the signature outlives the
#                          certificate; none by default (CI has no network to one)
#   scripts/windows/sign.sh --verify FILE...   checks each signature against VELORIX_SIGN_CA (a
#                          PEM file of trusted certificates; default: the system's)
# The signature names the program and the home page that Windows shows beside the publisher.
set -euo pipefail
if [ "${1:-}" = --verify ]; then
    shift
    for file in "$@"; do
        if ! report=$(osslsigncode verify -CAfile "${VELORIX_SIGN_CA:-/etc/ssl/certs/ca-certificates.crt}" \
                      -in "$file" 2>&1); then
            echo "$report" | tail -n 5
            echo "signature check FAILED: $file"
            exit 1
        fi
    done
    exit 0
fi
if [ -z "${VELORIX_SIGN_CERT:-}" ] || [ -z "${VELORIX_SIGN_KEY:-}" ]; then
    echo "not signed (VELORIX_SIGN_CERT and VELORIX_SIGN_KEY unset): $*" >&2
    exit 0
fi
options=(-certs "$VELORIX_SIGN_CERT" -key "$VELORIX_SIGN_KEY" -h sha256 -n Velorix)
[ -n "${VELORIX_SIGN_URL:-}" ] && options+=(-i "$VELORIX_SIGN_URL")
[ -n "${VELORIX_SIGN_PASS:-}" ] && options+=(-pass "$VELORIX_SIGN_PASS")
[ -n "${VELORIX_SIGN_TIMESTAMP:-}" ] && options+=(-ts "$VELORIX_SIGN_TIMESTAMP")
for file in "$@"; do
    osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
done
