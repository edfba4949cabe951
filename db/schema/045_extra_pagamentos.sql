-- Extra-budgetary accounts with their classification, and what ties the
-- payments of the commitments to their orders: the sub-payments of a
-- commitment, the orders that carry them, and their withholdings.

-- Classification of the extra-budgetary allocations as the court reports it.
ALTER TABLE DESDIS
  ADD TIPOLANCAMENTO      VARCHAR(2),
  ADD SUBTIPO             VARCHAR(4),
  ADD DESDOBRASUBTIPO     VARCHAR(4),
  ADD DESCEXTRAORC        VARCHAR(100);

-- Types of entry (1 to 5), their sub-types and the breakdown of a sub-type;
-- DESCR_SUBTIPO 'INSS', 'RPPS', 'IRRF', 'ISS' or 'ISSQN' names the court's
-- withholding types.
CREATE TABLE TIPO_EXTRA (
  CODIGO                  INTEGER NOT NULL,
  CODTIPO                 INTEGER NOT NULL,
  CODSUBTIPO              INTEGER NOT NULL,
  CODDESDSUBTIPO          INTEGER,
  DESCR_SUBTIPO           VARCHAR(100),
  DESCR_DESDOBRA          VARCHAR(100),
  CONSTRAINT PK_TIPO_EXTRA PRIMARY KEY (CODIGO)
);

-- Extra-budgetary accounts; COD_TIPOEXTRA links one to its type.
CREATE TABLE EXTRA (
  EXTRA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  BALCO                   VARCHAR(6),
  DESCRICAO               VARCHAR(80),
  VINGRUPO                VARCHAR(3),
  VINCODIGO               VARCHAR(3),
  COD_TIPOEXTRA           INTEGER,
  CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA)
);

-- Sub-payments of a commitment: NUMLIQ is the settlement paid, NUMSUBA
-- points a cancellation at the sub-payment it cancels.
CREATE TABLE DESSUB (
  PKEMP                   INTEGER NOT NULL,
  NUMSUB                  INTEGER NOT NULL,
  NUMSUBA                 INTEGER,
  NUMLIQ                  INTEGER,
  DATAE                   DATE,
  VALOR                   NUMERIC(15,2),
  CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);
CREATE INDEX IX_DESSUB_NUMLIQ ON DESSUB (PKEMP, NUMLIQ);

-- The sub-payments a payment order carries.
CREATE TABLE SUBORD (
  ORDPG                   INTEGER NOT NULL,
  PKEMP                   INTEGER NOT NULL,
  NUMSUB                  INTEGER NOT NULL,
  CONSTRAINT PK_SUBORD PRIMARY KEY (ORDPG, PKEMP, NUMSUB)
);
CREATE INDEX IX_SUBORD_SUB ON SUBORD (PKEMP, NUMSUB);

-- Withholdings of a sub-payment; FICHA is the extra-budgetary allocation
-- that receives the amount.
CREATE TABLE DESCSUB (
  PKEMP                   INTEGER NOT NULL,
  NUMSUB                  INTEGER NOT NULL,
  FICHA                   INTEGER NOT NULL,
  VALOR                   NUMERIC(15,2),
  COMP                    CHAR(1),
  CONSTRAINT PK_DESCSUB PRIMARY KEY (PKEMP, NUMSUB, FICHA)
);

GRANT ALL ON TIPO_EXTRA TO PUBLIC;
GRANT ALL ON EXTRA TO PUBLIC;
GRANT ALL ON DESSUB TO PUBLIC;
GRANT ALL ON SUBORD TO PUBLIC;
GRANT ALL ON DESCSUB TO PUBLIC;
