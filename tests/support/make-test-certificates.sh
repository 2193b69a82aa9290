#!/bin/sh
# Makes the TLS tests' certificates in DIR with openssl:
#   ca.pem                      the test authority, which a test's client is told to trust
#   trusted.pem / .key          signed by it for 127.0.0.1
#   other-name.pem / .key       signed by it for another host name
#   self-signed.pem / .key      for 127.0.0.1, signed by itself
#   make-test-certificates.sh DIR
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
# Long enough for any run, short enough that a copy left behind is soon worthless.
days=2
# A configuration of our own, so that the system's openssl.cnf adds nothing.
cat > openssl.cnf <<'EOF'
[req]
distinguished_name = dn
prompt = no
[dn]
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[server]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
quiet() { "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }; }
quiet openssl req -config openssl.cnf -x509 -newkey rsa:2048 -nodes -days $days \
    -subj "/CN=Velorix test authority" -extensions authority -keyout ca.key -out ca.pem
# One key serves the three server certificates. The address is named both as an IP address and as a
# DNS name: OpenSSL matches an address against the first, Schannel's checks in curl against the second.
quiet openssl genrsa -out server.key 2048
server() { # name, host name, SAN, signer's options
    name=$1 host=$2 san=$3
    shift 3
    quiet openssl req -config openssl.cnf -x509 -key server.key -days $days -subj "/CN=$host" \
        -extensions server -addext "subjectAltName=$san" "$@" -out "$name.pem"
    cp server.key "$name.key"
}
server trusted 127.0.0.1 "IP:127.0.0.1,DNS:127.0.0.1" -CA ca.pem -CAkey ca.key
server other-name otro.invalid "DNS:otro.invalid" -CA ca.pem -CAkey ca.key
server self-signed 127.0.0.1 "IP:127.0.0.1,DNS:127.0.0.1"
rm -f server.key ca.key openssl.cnf
